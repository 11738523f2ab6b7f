/*
 * Keeps each player's key twice, in a map for lookup by player and in an index for order. Set is
 * the one place that changes them, and it must change both.
 */
#include "server/board.h"

namespace zalvoria {

std::optional<RankKey> Board::Find(uint64_t player) const {
    auto found = keys_.find(player);
    if (found == keys_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void Board::Set(uint64_t player, int32_t value, uint64_t reached) {
    RankKey key{value, reached, player};
    auto [slot, inserted] = keys_.try_emplace(player, key);
    if (!inserted) {
        // The index finds the old entry by its old key, so it is erased before the slot is
        // overwritten.
        index_.Erase(slot->second);
        slot->second = key;
    }
    index_.Insert(key);
}

std::vector<BoardRow> Board::Page(size_t start, size_t count) const {
    std::vector<BoardRow> rows;
    size_t position = start;
    for (const RankKey& key : index_.Range(start, count)) {
        rows.push_back({key.player, key.value, position++});
    }
    return rows;
}

std::vector<BoardRow> Board::Around(uint64_t player, size_t count) const {
    std::optional<RankKey> key = Find(player);
    if (!key || count == 0) {
        return Page(0, count);
    }
    size_t position = index_.PositionOf(*key);
    size_t size = index_.Size();
    // With 10 rows, a count of 5 and the player at 9, before is 2 and start is 7, then lastStart
    // pulls it back to 5. The comparisons come before the subtractions because size_t would wrap
    // below zero.
    size_t before = (count - 1) / 2;
    size_t start = position > before ? position - before : 0;
    size_t lastStart = size > count ? size - count : 0;
    if (start > lastStart) {
        start = lastStart;
    }
    return Page(start, count);
}

}  // namespace zalvoria
