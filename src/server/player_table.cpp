/*
 * Finds players by number through two open-addressing hash indexes, while the player data itself
 * lies in parallel vectors addressed by slot. The indexes hold just a 32-bit hash and a slot, so
 * PlayerTable passes a comparison against its own data into each lookup. New players go through
 * Load, which fills the vectors and queues index entries, and then EndLoad, which makes them
 * findable. Display names share one growing text block that is rewritten once too much of it is
 * dead.
 */
#include "server/player_table.h"

#include <cstring>
#include <stdexcept>

namespace zalvoria {
namespace {

// Must be a power of two: probing wraps with `capacity - 1` as a bit mask, and Reserve only
// doubles.
constexpr size_t kFirstCapacity = 16;
// Display names are at most 25 code points of at most 4 bytes.
constexpr size_t kLongestName = 255;

uint32_t IdHash(uint64_t id) {
    id = (id ^ (id >> 30)) * 0xBF58476D1CE4E5B9ull;
    id = (id ^ (id >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((id ^ (id >> 31)) >> 32);
}

}  // namespace

// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended, which would change
// the hash where char is signed.
uint32_t TextHash(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// Places the entries anew from their stored hashes, so the owner's keys are not needed. `capacity`
// must be a power of two with room to spare, or the probe below would not end.
void SlotIndex::Rebuild(size_t capacity) {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(capacity, Entry{});
    size_t mask = capacity - 1;
    for (const Entry& entry : old) {
        if (entry.slot == kNone) {
            continue;
        }
        size_t at = Home(entry.hash, mask);
        while (entries_[at].slot != kNone) {
            at = (at + 1) & mask;
        }
        entries_[at] = entry;
    }
}

// Keeps the table at most 70 % full, which also guarantees the empty entry that ends every probe.
// With 16 places, 11 entries fit (112 >= 110), while a twelfth doubles it to 32 (112 < 120). It
// never shrinks.
void SlotIndex::Reserve(size_t count) {
    size_t capacity = entries_.empty() ? kFirstCapacity : entries_.size();
    while (capacity * 7 < count * 10) {
        capacity *= 2;
    }
    if (capacity != entries_.size()) {
        Rebuild(capacity);
    }
}

void SlotIndex::Insert(uint32_t hash, uint32_t slot) {
    Reserve(used_ + 1);
    size_t mask = entries_.size() - 1;
    size_t at = Home(hash, mask);
    while (entries_[at].slot != kNone) {
        at = (at + 1) & mask;
    }
    entries_[at] = {hash, slot};
    ++used_;
}

void SlotIndex::InsertAll(const std::vector<std::pair<uint32_t, uint32_t>>& entries) {
    constexpr size_t kAhead = 16;
    // Growing once up front keeps the mask and the prefetched addresses valid for the whole loop.
    Reserve(used_ + entries.size());
    size_t mask = entries_.size() - 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + kAhead < entries.size()) {
            __builtin_prefetch(&entries_[Home(entries[i + kAhead].first, mask)], 1);
        }
        size_t at = Home(entries[i].first, mask);
        while (entries_[at].slot != kNone) {
            at = (at + 1) & mask;
        }
        entries_[at] = {entries[i].first, entries[i].second};
    }
    used_ += entries.size();
}

void SlotIndex::Erase(uint32_t hash, uint32_t slot) {
    if (entries_.empty()) {
        return;
    }
    size_t mask = entries_.size() - 1;
    size_t at = Home(hash, mask);
    while (entries_[at].slot != kNone &&
           !(entries_[at].hash == hash && entries_[at].slot == slot)) {
        at = (at + 1) & mask;
    }
    if (entries_[at].slot == kNone) {
        return;
    }
    // Backward-shift deletion: later entries of the same run move up into the hole when their
    // home is not between the hole and them.
    size_t hole = at;
    // An entry may fill the hole only if a search from its home passes the hole. With 16 places,
    // hole 14 and next 1, an entry of home 15 stays, while one of home 14 moves; the second form
    // of the test handles this wrap.
    for (size_t next = (hole + 1) & mask; entries_[next].slot != kNone; next = (next + 1) & mask) {
        size_t home = Home(entries_[next].hash, mask);
        bool homeAfterHole =
            hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
        if (!homeAfterHole) {
            entries_[hole] = entries_[next];
            hole = next;
        }
    }
    entries_[hole] = Entry{};
    --used_;
}

void SlotIndex::Clear() {
    entries_.clear();
    entries_.shrink_to_fit();
    used_ = 0;
}

void PlayerTable::Clear() {
    records_.clear();
    records_.shrink_to_fit();
    customIdHashes_.clear();
    customIdHashes_.shrink_to_fit();
    names_.clear();
    names_.shrink_to_fit();
    namesHeld_ = 0;
    byId_.Clear();
    byCustomIdHash_.Clear();
}

void PlayerTable::Reserve(size_t players) {
    records_.reserve(players);
    customIdHashes_.reserve(players);
    // The subtraction is capped so that asking for fewer players than are held gives 0 instead of
    // wrapping around.
    loadedIds_.reserve(players - std::min(players, records_.size()));
    loadedCustomIdHashes_.reserve(players - std::min(players, records_.size()));
    byId_.Reserve(players);
    byCustomIdHash_.Reserve(players);
}

PlayerTable::Slot PlayerTable::Add(uint64_t id, std::string_view customIdHash, int64_t lastLogin) {
    Slot slot = Load(id, customIdHash, lastLogin);
    EndLoad();
    return slot;
}

PlayerTable::Slot PlayerTable::Load(uint64_t id, std::string_view customIdHash, int64_t lastLogin) {
    // Stops before a slot could equal kNone, which means "not found".
    if (records_.size() >= kNone - 1) {
        throw std::length_error("too many players");
    }
    auto slot = static_cast<Slot>(records_.size());
    records_.push_back({id, lastLogin, kNoName, 0});
    std::array<char, kCustomIdHashBytes> hash{};
    std::memcpy(hash.data(), customIdHash.data(),
                std::min(customIdHash.size(), kCustomIdHashBytes));
    customIdHashes_.push_back(hash);
    loadedIds_.emplace_back(IdHash(id), slot);
    loadedCustomIdHashes_.emplace_back(TextHash(customIdHash), slot);
    return slot;
}

void PlayerTable::EndLoad() {
    byId_.InsertAll(loadedIds_);
    byCustomIdHash_.InsertAll(loadedCustomIdHashes_);
    // Emptied so that the next EndLoad does not index the same players twice.
    loadedIds_ = {};
    loadedCustomIdHashes_ = {};
}

PlayerTable::Slot PlayerTable::Find(uint64_t id) const {
    return byId_.Find(IdHash(id), [&](uint32_t slot) { return records_[slot].id == id; });
}

PlayerTable::Slot PlayerTable::FindByCustomIdHash(std::string_view customIdHash) const {
    // The comparison below reads exactly 32 bytes, so other lengths must be turned away first.
    if (customIdHash.size() != kCustomIdHashBytes) {
        return kNone;
    }
    return byCustomIdHash_.Find(TextHash(customIdHash), [&](uint32_t slot) {
        return std::memcmp(customIdHashes_[slot].data(), customIdHash.data(), kCustomIdHashBytes) ==
               0;
    });
}

// The view points into the shared block and is good only until the next SetDisplayName or Clear. A
// name set to empty text is still a name, not nullopt.
std::optional<std::string_view> PlayerTable::DisplayName(Slot slot) const {
    const Record& record = records_[slot];
    if (record.nameAt == kNoName) {
        return std::nullopt;
    }
    return std::string_view(names_).substr(record.nameAt, record.nameLength);
}

// Appends the new text and leaves the old bytes behind as dead space. `name` must not be a view
// from DisplayName, as compaction can replace the block before the append.
void PlayerTable::SetDisplayName(Slot slot, std::string_view name) {
    if (name.size() > kLongestName) {
        throw std::length_error("display name too long");
    }
    Record& record = records_[slot];
    if (record.nameAt != kNoName) {
        namesHeld_ -= record.nameLength;
    }
    if (names_.size() + name.size() >= kNoName) {
        CompactNames();
    }
    record.nameAt = static_cast<uint32_t>(names_.size());
    record.nameLength = static_cast<uint8_t>(name.size());
    names_.append(name);
    namesHeld_ += name.size();
    // With 3000 bytes held, compaction starts at a block of 6001. The floor of 4096 spares small
    // tables from frequent rewriting.
    if (names_.size() > 4096 && names_.size() > 2 * namesHeld_) {
        CompactNames();
    }
}

void PlayerTable::CompactNames() {
    std::string kept;
    // The extra eighth leaves room for some later names without reallocating.
    kept.reserve(namesHeld_ + namesHeld_ / 8);
    for (Record& record : records_) {
        if (record.nameAt == kNoName) {
            continue;
        }
        std::string_view name = std::string_view(names_).substr(record.nameAt, record.nameLength);
        record.nameAt = static_cast<uint32_t>(kept.size());
        kept.append(name);
    }
    names_ = std::move(kept);
}

}  // namespace zalvoria
