#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// A statistics update may carry an id of the client's choosing (the game: 32 lower-case
// hexadecimal digits, new for each batch of points it sends, the same on each resend of that
// batch). The server remembers the last ids it applied for each player and answers an update
// whose id it remembers as a success without applying it again, so a resend after a lost or
// late answer adds nothing twice. An update without an id is applied as it comes.
constexpr std::string_view kUpdateIdHeader = "X-Zalvoria-Update-Id";
// Ids remembered per player: far more than the batches a client has unanswered at once (one).
constexpr size_t kRememberedUpdateIds = 64;

// Why `id` cannot be an update id (1 to 64 of A-Z, a-z, 0-9, '_' and '-'), or nullopt when it can.
std::optional<std::string> UpdateIdProblem(std::string_view id);

// One player's remembered ids. Each id gets the player's next sequence number and is kept in
// the slot of that number modulo kRememberedUpdateIds, so the newest replaces the oldest and a
// store writes one row per id.
class UpdateIdWindow {
public:
    bool Holds(std::string_view id) const;
    // Remembers `id` and gives its sequence number.
    uint64_t Add(std::string id);
    // Puts back an id as stored (in order of their sequence numbers).
    void Restore(uint64_t sequence, std::string id);

private:
    // The ids by slot, side by side in one block: each as its length (one byte) and its
    // characters (ids are 64 at most), about a third of what a string apiece would take.
    std::string slots_;
    size_t filled_ = 0;
    uint64_t next_ = 0;
};

}  // namespace zalvoria
