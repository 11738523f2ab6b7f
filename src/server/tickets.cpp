#include "server/tickets.h"

#include "server/keyed_hash.h"
#include "server/secure_random.h"

namespace zalvoria {

IssuedTicket TicketBook::Issue(uint64_t player, int64_t now) {
    IssuedTicket issued;
    issued.ticket = HexUpper(SecureRandomBytes(16));
    issued.hash = Sha256(issued.ticket);
    issued.expires = now + kLifetimeSeconds;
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
}

size_t TicketBook::ForgetExpired(int64_t now) {
    return std::erase_if(holders_,
                         [now](const auto& entry) { return entry.second.expires <= now; });
}

}  // namespace zalvoria
