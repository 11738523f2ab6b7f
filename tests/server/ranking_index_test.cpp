/*
 * Tests the order, positions, paging and erasing of RankingIndex. Small fixed cases pin down the
 * tie rules and the erasing of a key that is not there. A long random run makes the same changes
 * to the index and to a std::set and compares the two as it goes.
 */
#include "server/ranking_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace zalvoria {
namespace {

// Lets std::set sort by RanksBefore, so the expected order follows the same rule as the index; the
// rule itself is checked by the fixed case below.
struct Order {
    bool operator()(const RankKey& a, const RankKey& b) const { return RanksBefore(a, b); }
};

TEST(RankingIndex, HigherValuesThenEarlierReachedThenLowerIdComeFirst) {
    RankingIndex index;
    index.Insert({10, 5, 2});
    index.Insert({10, 5, 1});
    index.Insert({10, 3, 9});
    index.Insert({20, 9, 7});
    // Asks for ten keys where four exist; the page is simply shorter.
    std::vector<RankKey> all = index.Range(0, 10);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].player, 7u);
    EXPECT_EQ(all[1].player, 9u);
    EXPECT_EQ(all[2].player, 1u);
    EXPECT_EQ(all[3].player, 2u);
}

// Random inserts, erases, positions and pages checked against a sorted set.
TEST(RankingIndex, AgreesWithASortedSetThroughManyRandomChanges) {
    // The fixed seed gives the same sequence each run, so a failure can be repeated.
    std::mt19937_64 random(42);
    RankingIndex index;
    std::set<RankKey, Order> expected;
    std::vector<RankKey> present;
    for (int step = 0; step < 20000; ++step) {
        bool erase = !present.empty() && random() % 3 == 0;
        if (erase) {
            size_t pick = random() % present.size();
            RankKey key = present[pick];
            // Fills the gap with the last key instead of shifting the rest; the order of this list
            // does not matter.
            present[pick] = present.back();
            present.pop_back();
            ASSERT_TRUE(index.Erase(key));
            expected.erase(key);
        } else {
            // Values from -25 to 24 and eight middle values make ties frequent, while the step
            // number keeps each key unique.
            RankKey key{static_cast<int32_t>(random() % 50) - 25, random() % 8,
                        static_cast<uint64_t>(step)};
            index.Insert(key);
            expected.insert(key);
            present.push_back(key);
        }
        ASSERT_EQ(index.Size(), expected.size());
        // Finding a position in the set walks it one by one, so this is done on every 97th step.
        if (step % 97 == 0 && !present.empty()) {
            RankKey probe = present[random() % present.size()];
            size_t position = std::distance(expected.begin(), expected.find(probe));
            ASSERT_EQ(index.PositionOf(probe), position);
            // Can land up to two past the end: with 5 keys it is 0 to 7, and 5, 6 and 7 must give
            // an empty page.
            size_t start = random() % (expected.size() + 3);
            std::vector<RankKey> page = index.Range(start, 7);
            std::vector<RankKey> want;
            auto it = expected.begin();
            // Advancing beyond the end would be undefined, hence the cap.
            std::advance(it, std::min(start, expected.size()));
            for (; it != expected.end() && want.size() < 7; ++it) {
                want.push_back(*it);
            }
            ASSERT_EQ(page, want);
        }
    }
}

TEST(RankingIndex, ErasingAMissingKeyChangesNothing) {
    RankingIndex index;
    index.Insert({1, 1, 1});
    // Differs from the stored key in the middle field alone, so a match needs more than value and
    // player.
    EXPECT_FALSE(index.Erase({1, 2, 1}));
    EXPECT_EQ(index.Size(), 1u);
}

}  // namespace
}  // namespace zalvoria
