#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// Slots found by a 32-bit hash, for tables whose entries are told apart by something the owner
// keeps elsewhere: open addressing with linear probing, 8 bytes an entry, at most 70 % full.
// Find asks the owner whether a candidate slot is the one sought, so two keys sharing a hash
// are never taken for each other. Not thread-safe.
class SlotIndex {
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    // The first slot under `hash` that `matches`; kNone when there is none.
    template <typename Matches>
    uint32_t Find(uint32_t hash, Matches matches) const {
        if (entries_.empty()) {
            return kNone;
        }
        size_t mask = entries_.size() - 1;
        for (size_t at = Home(hash, mask); entries_[at].slot != kNone; at = (at + 1) & mask) {
            if (entries_[at].hash == hash && matches(entries_[at].slot)) {
                return entries_[at].slot;
            }
        }
        return kNone;
    }
    void Insert(uint32_t hash, uint32_t slot);
    // Inserts every (hash, slot) of `entries`, fetching each one's place ahead of time: for a
    // whole table read at start, where single inserts would each wait on memory.
    void InsertAll(const std::vector<std::pair<uint32_t, uint32_t>>& entries);
    // Takes out the entry of `slot` under `hash`; nothing when it is not there.
    void Erase(uint32_t hash, uint32_t slot);
    void Clear();
    // Room for `count` entries without growing.
    void Reserve(size_t count);

private:
    struct Entry {
        uint32_t hash = 0;
        uint32_t slot = kNone;
    };
    // Where an entry's run starts: the hash mixed (murmur3's finaliser), as hashes of texts
    // that differ in their last characters differ mostly in their high bits.
    static size_t Home(uint32_t hash, size_t mask) {
        hash ^= hash >> 16;
        hash *= 0x85EBCA6Bu;
        hash ^= hash >> 13;
        hash *= 0xC2B2AE35u;
        hash ^= hash >> 16;
        return hash & mask;
    }
    void Rebuild(size_t capacity);

    std::vector<Entry> entries_;
    size_t used_ = 0;
};

// The players a server knows, held compactly for a million of them: a record of 24 bytes each
// (id, last login, where its display name is), the keyed hash of its custom id (32 bytes), the
// display names side by side in one block of text, and indexes by id and by custom-id hash.
// A player is known by its slot, a dense number from 0. Not thread-safe: the service locks.
class PlayerTable {
public:
    using Slot = uint32_t;
    static constexpr Slot kNone = SlotIndex::kNone;
    static constexpr size_t kCustomIdHashBytes = 32;

    size_t Size() const { return records_.size(); }
    void Clear();
    // Room for `players` in all, and for what a Load of the ones not held yet needs.
    void Reserve(size_t players);

    // A new player (its id and custom-id hash not known yet); its slot.
    Slot Add(uint64_t id, std::string_view customIdHash, int64_t lastLogin);
    // Add, for a whole table read at start: the players are findable once EndLoad has run.
    Slot Load(uint64_t id, std::string_view customIdHash, int64_t lastLogin);
    void EndLoad();
    Slot Find(uint64_t id) const;
    Slot FindByCustomIdHash(std::string_view customIdHash) const;

    uint64_t Id(Slot slot) const { return records_[slot].id; }
    int64_t LastLogin(Slot slot) const { return records_[slot].lastLogin; }
    void SetLastLogin(Slot slot, int64_t time) { records_[slot].lastLogin = time; }
    // The name as the player sent it, while no other name is set; nullopt for none.
    std::optional<std::string_view> DisplayName(Slot slot) const;
    void SetDisplayName(Slot slot, std::string_view name);

private:
    static constexpr uint32_t kNoName = UINT32_MAX;
    struct Record {
        uint64_t id = 0;
        int64_t lastLogin = 0;
        uint32_t nameAt = kNoName;
        uint8_t nameLength = 0;
    };
    // Drops the text of names no longer held once it is most of the block.
    void CompactNames();

    std::vector<Record> records_;
    std::vector<std::array<char, kCustomIdHashBytes>> customIdHashes_;
    std::string names_;
    size_t namesHeld_ = 0;
    SlotIndex byId_;
    SlotIndex byCustomIdHash_;
    // What Load has yet to index.
    std::vector<std::pair<uint32_t, uint32_t>> loadedIds_;
    std::vector<std::pair<uint32_t, uint32_t>> loadedCustomIdHashes_;
};

// A 32-bit hash of `text` (FNV-1a), for SlotIndex.
uint32_t TextHash(std::string_view text);

}  // namespace zalvoria
