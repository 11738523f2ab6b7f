#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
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
// by RanksBefore. Not thread-safe: the service locks around it.
class Board {
public:
    explicit Board(Aggregation aggregation) : aggregation_(aggregation) {}

    Aggregation aggregation() const { return aggregation_; }
    size_t Size() const { return index_.Size(); }

    // The player's current key, or nullopt when the player has no value on this board.
    std::optional<RankKey> Find(uint64_t player) const;
    // Puts the player at `value`, reached at `reached`, replacing any earlier standing.
    void Set(uint64_t player, int32_t value, uint64_t reached);

    // Rows at positions [start, start + count).
    std::vector<BoardRow> Page(size_t start, size_t count) const;
    // `count` rows with the player as near the middle as the board allows:
    // start = clamp(position - (count - 1) / 2, 0, max(0, size - count)). A player with no
    // value gets the top `count` rows.
    std::vector<BoardRow> Around(uint64_t player, size_t count) const;

private:
    Aggregation aggregation_;
    RankingIndex index_;
    std::unordered_map<uint64_t, RankKey> keys_;
};

}  // namespace zalvoria
