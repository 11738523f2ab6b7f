/*
 * Hands out session tickets and looks up their holders through two containers kept in step: a map
 * from hash to holder, and a queue of hashes for each player that sets the order of forgetting.
 * Issue and Restore add to both; ForgetExpired clears the map first, then the queues to match.
 */
#include "server/tickets.h"

#include "server/keyed_hash.h"
#include "server/secure_random.h"

namespace zalvoria {

IssuedTicket TicketBook::Issue(uint64_t player, int64_t now, size_t keep,
                               std::vector<std::string>& forgotten) {
    IssuedTicket issued;
    issued.ticket = HexUpper(SecureRandomBytes(16));
    issued.hash = Sha256(issued.ticket);
    issued.expires = now + kLifetimeSeconds;
    std::deque<std::string>& held = byPlayer_[player];
    // The ticket about to be added counts too: with `keep` 3 and three held, 3 + 1 > 3 drops the
    // oldest. The map entry goes before the hash is moved out of the queue.
    while (!held.empty() && held.size() + 1 > keep) {
        holders_.erase(held.front());
        forgotten.push_back(std::move(held.front()));
        held.pop_front();
    }
    held.push_back(issued.hash);
    holders_[issued.hash] = {player, issued.expires};
    return issued;
}

std::optional<uint64_t> TicketBook::Find(const std::string& ticket, int64_t now) const {
    if (ticket.empty()) {
        return std::nullopt;
    }
    auto found = holders_.find(Sha256(ticket));
    if (found == holders_.end() || found->second.expires <= now) {
        return std::nullopt;
    }
    return found->second.player;
}

void TicketBook::Restore(const std::string& hash, uint64_t player, int64_t expires) {
    holders_[hash] = {player, expires};
    byPlayer_[player].push_back(hash);
}

size_t TicketBook::ForgetExpired(int64_t now) {
    size_t forgotten =
        std::erase_if(holders_, [now](const auto& entry) { return entry.second.expires <= now; });
    // A hash without a holder leaves its queue, and a player whose queue is then empty goes too.
    if (forgotten > 0) {
        for (auto it = byPlayer_.begin(); it != byPlayer_.end();) {
            std::erase_if(it->second,
                          [this](const std::string& hash) { return holders_.count(hash) == 0; });
            it = it->second.empty() ? byPlayer_.erase(it) : std::next(it);
        }
    }
    return forgotten;
}

}  // namespace zalvoria
