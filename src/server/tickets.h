#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace zalvoria {

// A ticket just handed out: the text for the client, and what the server keeps of it.
struct IssuedTicket {
    std::string ticket;
    std::string hash;
    int64_t expires = 0;
};

// Session tickets: 128 random bits each, shown to the client once as hexadecimal and kept
// only as their SHA-256 hash, valid for 24 hours from the login. Times are Unix seconds.
// Not thread-safe: the service locks around it.
class TicketBook {
public:
    static constexpr int64_t kLifetimeSeconds = 24 * 60 * 60;

    IssuedTicket Issue(uint64_t player, int64_t now);
    // The holder of `ticket`, or nullopt when it is unknown or has expired at `now`.
    std::optional<uint64_t> Find(const std::string& ticket, int64_t now) const;
    // Takes back a ticket loaded from the database.
    void Restore(const std::string& hash, uint64_t player, int64_t expires);
    // Forgets the tickets expired at `now`; how many went.
    size_t ForgetExpired(int64_t now);
    void Clear() { holders_.clear(); }

private:
    struct Holder {
        uint64_t player = 0;
        int64_t expires = 0;
    };
    std::unordered_map<std::string, Holder> holders_;
};

}  // namespace zalvoria
