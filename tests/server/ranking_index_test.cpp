/*
 * Tests RankingIndex and the Board type by running them beside simpler or differently built
 * counterparts. One test pins the ranking order with literal keys, another replays random changes
 * on a std::set, and a third compares a Board filled by Load with one filled by Set. The
 * generators have fixed seeds, so a failing step can be reproduced.
 */
#include "server/ranking_index.h"

#include "server/board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zalvoria {
namespace {

// Lets std::set sort by the same RanksBefore rule, so the set checks positions and pages but not
// the rule itself; the literal keys in the first test do that.
struct Order {
    bool operator()(const RankKey& a, const RankKey& b) const { return RanksBefore(a, b); }
};

TEST(RankingIndex, HigherValuesThenEarlierReachedThenLowerIdComeFirst) {
    RankingIndex index;
    index.Insert({10, 5, 2});
    index.Insert({10, 5, 1});
    index.Insert({10, 3, 9});
    index.Insert({20, 9, 7});
    // Asking for ten when four are present must return just the four.
    std::vector<RankKey> all = index.Range(0, 10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].player, 7u);
    EXPECT_EQ(all[1].player, 9u);
    EXPECT_EQ(all[2].player, 1u);
    EXPECT_EQ(all[3].player, 2u);
}

// Random inserts, erases, positions and pages checked against a sorted set.
TEST(RankingIndex, AgreesWithASortedSetThroughManyRandomChanges) {
    std::mt19937_64 random(42);
    RankingIndex index;
    std::set<RankKey, Order> expected;
    std::vector<RankKey> present;
    for (int step = 0; step < 20000; ++step) {
        // About one step in three erases, so the index keeps growing while entries leave from
        // random places.
        bool erase = !present.empty() && random() % 3 == 0;
        if (erase) {
            size_t pick = random() % present.size();
            RankKey key = present[pick];
            // Fills the gap with the last key to avoid shifting the vector; the key was copied out
            // first because this overwrites it.
            present[pick] = present.back();
            present.pop_back();
            ASSERT_TRUE(index.Erase(key));
            expected.erase(key);
        } else {
            // Fifty values times eight reached numbers give only 400 pairs, so ties are frequent
            // and the player decides them. Using the step as player keeps every key unique.
            RankKey key{static_cast<int32_t>(random() % 50) - 25, random() % 8,
                        static_cast<uint64_t>(step)};
            index.Insert(key);
            expected.insert(key);
            present.push_back(key);
        }
        ASSERT_EQ(index.Size(), expected.size());
        // Finding a position in the set means walking it, so the full comparison runs only on
        // every 97th step.
        if (step % 97 == 0 && !present.empty()) {
            RankKey probe = present[random() % present.size()];
            size_t position = std::distance(expected.begin(), expected.find(probe));
            ASSERT_EQ(index.PositionOf(probe), position);
            // Can land up to two past the end, where the page must be empty.
            size_t start = random() % (expected.size() + 3);
            std::vector<RankKey> page = index.Range(start, 7);
            std::vector<RankKey> want;
            auto it = expected.begin();
            std::advance(it, std::min(start, expected.size()));
            for (; it != expected.end() && want.size() < 7; ++it) {
                want.push_back(*it);
            }
            ASSERT_EQ(page, want);
        }
    }
}

// A board read whole at start (one sort, one pass) is the board its changes one by one make,
// and takes further changes alike.
TEST(RankingIndex, ABoardLoadedWholeMatchesOneBuiltChangeByChange) {
    std::mt19937_64 random(7);
    Board loaded(Aggregation::Max);
    Board built(Aggregation::Max);
    std::vector<RankKey> keys;
    for (uint64_t player = 1; player <= 5000; ++player) {
        RankKey key{static_cast<int32_t>(random() % 100), random() % 16, player * 7919};
        keys.push_back(key);
        built.Set(key.player, key.value, key.reached);
    }
    // Load therefore receives the keys in no ranked order.
    std::shuffle(keys.begin(), keys.end(), random);
    loaded.Load(keys);
    for (int step = 0; step < 3000; ++step) {
        // Even steps only compare, so step 0 checks the boards before any further change.
        if (step % 2 == 1) {
            // A known player or a new one.
            uint64_t player = (random() % 6000 + 1) * 7919;
            auto value = static_cast<int32_t>(random() % 100);
            // Starts at 101, later than the 0 to 15 used for the first 5000 players.
            uint64_t reached = 100 + static_cast<uint64_t>(step);
            loaded.Set(player, value, reached);
            built.Set(player, value, reached);
        }
        // Players 5001 to 6000 may be absent, so both boards must also agree on unknown ones.
        uint64_t probe = (random() % 6000 + 1) * 7919;
        ASSERT_EQ(loaded.Find(probe), built.Find(probe));
        ASSERT_EQ(loaded.Size(), built.Size());
        size_t start = random() % (loaded.Size() + 2);
        auto rows = [](const std::vector<BoardRow>& list) {
            std::vector<std::pair<uint64_t, size_t>> out;
            for (const BoardRow& row : list) {
                out.emplace_back(row.player, row.position);
            }
            return out;
        };
        ASSERT_EQ(rows(loaded.Page(start, 9)), rows(built.Page(start, 9)));
        ASSERT_EQ(rows(loaded.Around(probe, 10)), rows(built.Around(probe, 10)));
    }
}

TEST(RankingIndex, ErasingAMissingKeyChangesNothing) {
    RankingIndex index;
    index.Insert({1, 1, 1});
    // Differs from the stored key only in its middle field, so a match on value and player alone
    // must not erase.
    EXPECT_FALSE(index.Erase({1, 2, 1}));
    EXPECT_EQ(index.Size(), 1u);
}

}  // namespace
}  // namespace zalvoria
