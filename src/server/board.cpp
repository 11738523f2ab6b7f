/*
 * Keeps one statistic's standings in two structures: the ranking index holds the keys in order,
 * and a hash table leads from a player to the handle of that player's key. Set and Load must
 * change both together. No method removes a player, so probing needs no marks for deleted slots.
 */
#include "server/board.h"

namespace zalvoria {
namespace {

constexpr size_t kFirstCapacity = 16;

size_t Spread(uint64_t player) {
    // Player ids are random, but a table must not rely on it: splitmix64's finaliser.
    player = (player ^ (player >> 30)) * 0xBF58476D1CE4E5B9ull;
    player = (player ^ (player >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>(player ^ (player >> 31));
}

}  // namespace

// The mask works only while the capacity is a power of two, and the loop ends only because some
// slot is empty. Callers must make sure the table is not empty first.
size_t Board::SlotOf(uint64_t player) const {
    size_t mask = slots_.size() - 1;
    size_t slot = Spread(player) & mask;
    while (slots_[slot] != 0 && index_.KeyOf(slots_[slot]).player != player) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

void Board::Grow(size_t capacity) {
    std::vector<RankingIndex::Handle> old = std::move(slots_);
    slots_.assign(capacity, 0);
    for (RankingIndex::Handle handle : old) {
        if (handle != 0) {
            slots_[SlotOf(index_.KeyOf(handle).player)] = handle;
        }
    }
}

void Board::Place(RankingIndex::Handle handle) {
    // Keeps at least half the slots free: with 16 slots, the ninth player gives 18 > 16 and the
    // table doubles to 32.
    if (2 * (players_ + 1) > slots_.size()) {
        Grow(slots_.empty() ? kFirstCapacity : 2 * slots_.size());
    }
    size_t slot = SlotOf(index_.KeyOf(handle).player);
    if (slots_[slot] == 0) {
        ++players_;
    }
    slots_[slot] = handle;
}

std::optional<RankKey> Board::Find(uint64_t player) const {
    if (slots_.empty()) {
        return std::nullopt;
    }
    RankingIndex::Handle handle = slots_[SlotOf(player)];
    if (handle == 0) {
        return std::nullopt;
    }
    return index_.KeyOf(handle);
}

void Board::Set(uint64_t player, int32_t value, uint64_t reached) {
    if (!slots_.empty()) {
        size_t slot = SlotOf(player);
        if (slots_[slot] != 0) {
            // The old key is read through the handle, so it must be erased before the slot is
            // overwritten.
            index_.Erase(index_.KeyOf(slots_[slot]));
            slots_[slot] = index_.Insert({value, reached, player});
            return;
        }
    }
    Place(index_.Insert({value, reached, player}));
}

void Board::Load(std::vector<RankKey> keys) {
    size_t capacity = kFirstCapacity;
    // Doubling keeps the capacity a power of two: 100 keys need 200 slots and get 256.
    while (capacity < 2 * keys.size()) {
        capacity *= 2;
    }
    slots_.assign(capacity, 0);
    players_ = 0;
    index_.Build(std::move(keys), [this](const RankKey&, RankingIndex::Handle handle) {
        size_t slot = SlotOf(index_.KeyOf(handle).player);
        players_ += slots_[slot] == 0 ? 1 : 0;
        slots_[slot] = handle;
    });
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
    // With 10 players and a count of 5, position 9 would start at 7 but is pulled back to 5, so
    // the page stays full. The test for 0 above also keeps count - 1 from wrapping.
    size_t position = index_.PositionOf(*key);
    size_t size = index_.Size();
    size_t before = (count - 1) / 2;
    size_t start = position > before ? position - before : 0;
    size_t lastStart = size > count ? size - count : 0;
    if (start > lastStart) {
        start = lastStart;
    }
    return Page(start, count);
}

}  // namespace zalvoria
