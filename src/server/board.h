#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "server/aggregation.h"
#include "server/ranking_index.h"

namespace zalvoria {

// One row of a leaderboard answer.
struct BoardRow {
    uint64_t player = 0;
    int32_t value = 0;
    size_t position = 0;
};

// The standings of one statistic: each player's kept value and when it was reached, ordered
// by RanksBefore. A player's standing is its node in the index (32 bytes) and the node's
// handle in an open-addressed table by player (4 bytes a slot, at most half of them in use).
// Not thread-safe: the service locks around it.
class Board {
public:
    explicit Board(Aggregation aggregation) : aggregation_(aggregation) {}

    Aggregation aggregation() const { return aggregation_; }
    size_t Size() const { return index_.Size(); }

    // The player's current key, or nullopt when the player has no value on this board.
    std::optional<RankKey> Find(uint64_t player) const;
    // Puts the player at `value`, reached at `reached`, replacing any earlier standing.
    void Set(uint64_t player, int32_t value, uint64_t reached);
    // Replaces the whole board with `keys` (one per player), in one pass: for a start.
    void Load(std::vector<RankKey> keys);

    // Rows at positions [start, start + count).
    std::vector<BoardRow> Page(size_t start, size_t count) const;
    // `count` rows with the player as near the middle as the board allows:
    // start = clamp(position - (count - 1) / 2, 0, max(0, size - count)). A player with no
    // value gets the top `count` rows.
    std::vector<BoardRow> Around(uint64_t player, size_t count) const;

private:
    // The table's slot holding `player`'s handle, or the empty slot where it would go.
    size_t SlotOf(uint64_t player) const;
    void Place(RankingIndex::Handle handle);
    void Grow(size_t capacity);

    Aggregation aggregation_;
    RankingIndex index_;
    // Handles by player, linear probing; 0 is an empty slot (no node has handle 0).
    std::vector<RankingIndex::Handle> slots_;
    size_t players_ = 0;
};

}  // namespace zalvoria
