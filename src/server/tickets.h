#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace zalvoria {

// A ticket just handed out: the text for the client, and what the server keeps of it.
struct IssuedTicket {
    std::string ticket;
    std::string hash;
    int64_t expires = 0;
};

// Session tickets: 128 random bits each, shown to the client once as hexadecimal and kept
// only as their SHA-256 hash, valid for 24 hours from the login. A player holds a few at most
// (one per device, say): a new login lets the oldest beyond that go. Times are Unix seconds.
// Not thread-safe: the service locks around it.
class TicketBook {
public:
    static constexpr int64_t kLifetimeSeconds = 24 * 60 * 60;

    // `keep` is how many of the player's tickets, the new one among them, stay valid; the
    // hashes of those it forgets are added to `forgotten`.
    IssuedTicket Issue(uint64_t player, int64_t now, size_t keep,
                       std::vector<std::string>& forgotten);
    // The holder of `ticket`, or nullopt when it is unknown or has expired at `now`.
    std::optional<uint64_t> Find(const std::string& ticket, int64_t now) const;
    // Takes back a ticket loaded from the database; oldest first.
    void Restore(const std::string& hash, uint64_t player, int64_t expires);
    // Forgets the tickets expired at `now`; how many went.
    size_t ForgetExpired(int64_t now);
    void Clear() {
        holders_.clear();
        byPlayer_.clear();
    }

private:
    // A ticket's hash as kept: its 32 bytes in place, without a string's own block.
    using Hash = std::array<char, 32>;
    struct HashOfHash {
        // The hash is SHA-256's: any eight of its bytes are as spread as a hash can be.
        size_t operator()(const Hash& hash) const noexcept {
            size_t value = 0;
            std::memcpy(&value, hash.data(), sizeof value);
            return value;
        }
    };
    struct Holder {
        uint64_t player = 0;
        int64_t expires = 0;
    };
    // nullopt for what is not a SHA-256 hash (32 bytes).
    static std::optional<Hash> Kept(const std::string& hash);

    std::unordered_map<Hash, Holder, HashOfHash> holders_;
    // Each player's ticket hashes, oldest first.
    std::unordered_map<uint64_t, std::vector<Hash>> byPlayer_;
};

}  // namespace zalvoria
