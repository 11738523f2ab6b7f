/*
 * Issues, finds and expires session tickets, held in two maps that must change together: one leads
 * from a ticket's hash to its player and expiry, the other from a player to the hashes in order of
 * age. Find needs only the first; Issue uses the second to pick what to drop.
 */
#include "server/tickets.h"

#include <algorithm>
#include <cstring>

#include "server/keyed_hash.h"
#include "server/secure_random.h"

namespace zalvoria {

std::optional<TicketBook::Hash> TicketBook::Kept(const std::string& hash) {
    Hash kept{};
    if (hash.size() != kept.size()) {
        return std::nullopt;
    }
    std::memcpy(kept.data(), hash.data(), kept.size());
    return kept;
}

IssuedTicket TicketBook::Issue(uint64_t player, int64_t now, size_t keep,
                               std::vector<std::string>& forgotten) {
    IssuedTicket issued;
    issued.ticket = HexUpper(SecureRandomBytes(16));
    // The hash covers the hexadecimal text, not the raw bytes, because Find hashes the text the
    // client sends.
    issued.hash = Sha256(issued.ticket);
    issued.expires = now + kLifetimeSeconds;
    std::vector<Hash>& held = byPlayer_[player];
    // With 3 held and `keep` 3, the new one makes 4, so the 1 oldest goes. With `keep` 0 all held
    // ones go, yet the new one is still added.
    size_t extra = held.size() + 1 > keep ? std::min(held.size(), held.size() + 1 - keep) : 0;
    for (size_t i = 0; i < extra; ++i) {
        holders_.erase(held[i]);
        forgotten.emplace_back(held[i].data(), held[i].size());
    }
    held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(extra));
    Hash hash = *Kept(issued.hash);
    held.push_back(hash);
    holders_[hash] = {player, issued.expires};
    return issued;
}

std::optional<uint64_t> TicketBook::Find(const std::string& ticket, int64_t now) const {
    if (ticket.empty()) {
        return std::nullopt;
    }
    auto found = holders_.find(*Kept(Sha256(ticket)));
    // A ticket is already invalid in the very second it expires, the same test as in
    // ForgetExpired.
    if (found == holders_.end() || found->second.expires <= now) {
        return std::nullopt;
    }
    return found->second.player;
}

void TicketBook::Restore(const std::string& hash, uint64_t player, int64_t expires) {
    // What is not a hash (a damaged row) matches no ticket: it is left out.
    std::optional<Hash> kept = Kept(hash);
    if (!kept) {
        return;
    }
    holders_[*kept] = {player, expires};
    byPlayer_[player].push_back(*kept);
}

size_t TicketBook::ForgetExpired(int64_t now) {
    size_t forgotten =
        std::erase_if(holders_, [now](const auto& entry) { return entry.second.expires <= now; });
    if (forgotten > 0) {
        for (auto it = byPlayer_.begin(); it != byPlayer_.end();) {
            // A hash without a holder has just expired; the rest keep their order, and players
            // left with none are removed.
            std::erase_if(it->second,
                          [this](const Hash& hash) { return holders_.count(hash) == 0; });
            it = it->second.empty() ? byPlayer_.erase(it) : std::next(it);
        }
    }
    return forgotten;
}

}  // namespace zalvoria
