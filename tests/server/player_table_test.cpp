#include "server/player_table.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace zalvoria {
namespace {

// Random inserts and erases, with many slots sharing a few hashes, checked against a map: every
// entry stays findable through the deletions that shift others back in its run.
TEST(PlayerTable, SlotIndexAgreesWithAMapThroughInsertsAndErases) {
    std::mt19937 random(3);
    SlotIndex index;
    std::map<uint32_t, uint32_t> expected;  // slot -> hash
    for (int step = 0; step < 40000; ++step) {
        auto slot = static_cast<uint32_t>(random() % 3000);
        auto found = expected.find(slot);
        if (found != expected.end()) {
            index.Erase(found->second, slot);
            expected.erase(found);
        } else {
            // Few distinct hashes, so runs are long and wrap around the table's end.
            uint32_t hash = random() % 64 == 0 ? 0xFFFFFFFFu - random() % 4 : random() % 97;
            index.Insert(hash, slot);
            expected[slot] = hash;
        }
        if (step % 101 == 0) {
            for (const auto& [each, hash] : expected) {
                uint32_t want = each;
                ASSERT_EQ(index.Find(hash, [&](uint32_t candidate) { return candidate == want; }),
                          want);
            }
            uint32_t absent = 5000;
            EXPECT_EQ(index.Find(0, [&](uint32_t candidate) { return candidate == absent; }),
                      SlotIndex::kNone);
        }
    }
}

TEST(PlayerTable, FindsPlayersByIdAndCustomIdHashAndKeepsTheirNames) {
    PlayerTable players;
    std::vector<PlayerTable::Slot> slots;
    for (uint64_t id = 1; id <= 20000; ++id) {
        std::string hash(32, '\0');
        hash.replace(0, 8, reinterpret_cast<const char*>(&id), 8);
        slots.push_back(players.Add(id * 1'000'003, hash, static_cast<int64_t>(id)));
        if (id % 3 == 0) {
            players.SetDisplayName(slots.back(), "Player " + std::to_string(id));
        }
    }
    // Renames leave old text behind until the block is compacted.
    for (int round = 0; round < 5; ++round) {
        for (uint64_t id = 3; id <= 20000; id += 3) {
            players.SetDisplayName(slots[id - 1],
                                   "P" + std::to_string(round) + "-" + std::to_string(id));
        }
    }
    for (uint64_t id = 1; id <= 20000; ++id) {
        PlayerTable::Slot slot = players.Find(id * 1'000'003);
        ASSERT_EQ(slot, slots[id - 1]);
        EXPECT_EQ(players.LastLogin(slot), static_cast<int64_t>(id));
        std::string hash(32, '\0');
        hash.replace(0, 8, reinterpret_cast<const char*>(&id), 8);
        EXPECT_EQ(players.FindByCustomIdHash(hash), slot);
        if (id % 3 == 0) {
            EXPECT_EQ(players.DisplayName(slot), "P4-" + std::to_string(id));
        } else {
            EXPECT_FALSE(players.DisplayName(slot));
        }
    }
    EXPECT_EQ(players.Find(7), PlayerTable::kNone);
    EXPECT_EQ(players.FindByCustomIdHash(std::string(32, 'x')), PlayerTable::kNone);
    EXPECT_EQ(players.FindByCustomIdHash("short"), PlayerTable::kNone);
}

}  // namespace
}  // namespace zalvoria
