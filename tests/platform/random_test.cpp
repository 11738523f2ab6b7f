/*
 * Pins down the contract of a seeded generator: exact sequences for one seed, restarting by seed,
 * and the bounds of whole and decimal draws. The two kinds differ at the edges: a whole draw
 * excludes its upper bound and gives the lower one when the range is empty or reversed, while a
 * decimal draw can return both bounds and takes them in either order. Apart from the fresh-seed
 * test, every generator has a fixed seed, so a result does not vary from run to run.
 */
#include "platform/services/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace zalvoria {
namespace {

// A seeded sequence is part of what the shipped question sets are made from: these values must
// not change with the compiler, the standard library or the platform.
TEST(Random, SeededSequenceStaysTheSameEverywhere) {
    Random whole(42);
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) {
        draws.push_back(whole.Range(0, 1000));
    }
    EXPECT_EQ(draws, (std::vector<int>{83, 378, 680, 924, 991, 769, 719, 850}));

    // Starts again from the same seed, and both kinds of draw land at the same place in their
    // range: 83 of 1000 and 0.8386 of 10 are each about 0.084 of the way. A change in how draws
    // are scaled can therefore break one list and not the other.
    Random decimal(42);
    const std::vector<float> expected = {0.838629663f, 3.78980231f, 6.80043459f,
                                         9.24693012f,  9.91803932f, 7.69739485f};
    for (const float value : expected) {
        // Exact equality is intended, since nine significant digits identify a float and even a
        // change in rounding should fail.
        EXPECT_EQ(decimal.Range(0.0f, 10.0f), value);
    }
}

TEST(Random, SeedRestartsTheSequence) {
    Random random(7);
    // The range is wide so that two different draws are very unlikely to agree by chance.
    const int first = random.Range(0, 1 << 30);
    const int second = random.Range(0, 1 << 30);
    random.Seed(7);
    EXPECT_EQ(random.Range(0, 1 << 30), first);
    EXPECT_EQ(random.Range(0, 1 << 30), second);
    random.Seed(8);
    EXPECT_NE(random.Range(0, 1 << 30), first);
}

TEST(Random, WholeDrawCoversTheRangeButNeverItsUpperBound) {
    Random random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(2, 10);
        ASSERT_GE(value, 2);
        ASSERT_LT(value, 10);
        seen.insert(value);
    }
    // The possible values are 2 to 9, which makes 8; 2000 draws leave practically no chance of
    // missing one.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(Random, WholeDrawReturnsTheLowerBoundWhenTheUpperIsNotAbove) {
    struct Case {
        int min;
        int max;
    };
    // The last pair also guards the arithmetic: INT_MIN - INT_MAX does not fit an int, so the
    // bounds have to be compared before any subtraction.
    const Case cases[] = {{5, 5}, {5, 3}, {-1, -7}, {INT_MAX, INT_MIN}};
    Random random(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " to " << c.max);
        EXPECT_EQ(random.Range(c.min, c.max), c.min);
    }
}

TEST(Random, WholeDrawOverTheWidestRangeStaysInside) {
    Random random(11);
    bool sawNegative = false;
    bool sawPositive = false;
    for (int i = 0; i < 200; ++i) {
        // The width here is 4294967295, more than an int can hold, so a span computed in int would
        // overflow. No lower check is needed because no int lies below INT_MIN.
        const int value = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        sawNegative = sawNegative || value < 0;
        sawPositive = sawPositive || value > 0;
    }
    EXPECT_TRUE(sawNegative);
    EXPECT_TRUE(sawPositive);
}

// Between two neighbouring floats the draw can only give one bound or the other, so both
// bounds turn up often.
TEST(Random, DecimalDrawReachesBothBounds) {
    const float low = 1.0f;
    const float high = std::nextafter(1.0f, 2.0f);
    Random random(5);
    int lows = 0;
    int highs = 0;
    for (int i = 0; i < 200; ++i) {
        const float value = random.Range(low, high);
        if (value == low) {
            ++lows;
        } else if (value == high) {
            ++highs;
        } else {
            ADD_FAILURE() << "drew " << value;
        }
    }
    EXPECT_GT(lows, 0);
    EXPECT_GT(highs, 0);
}

TEST(Random, DecimalDrawStaysBetweenTheBoundsInEitherOrder) {
    struct Case {
        float first;
        float second;
    };
    // Covers ascending, reversed, very narrow and equal bounds; with equal ones, both checks
    // together demand exactly 100.
    const Case cases[] = {{-3.0f, 5.0f}, {5.0f, -3.0f}, {0.0f, 1e-6f}, {100.0f, 100.0f}};
    Random random(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " to " << c.second);
        const float low = std::min(c.first, c.second);
        const float high = std::max(c.first, c.second);
        for (int i = 0; i < 500; ++i) {
            const float value = random.Range(c.first, c.second);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
        }
    }
}

TEST(Random, FreshSeedsDiffer) {
    // Two 64-bit seeds from the entropy source agree only by an astronomically small chance.
    EXPECT_NE(Random::FreshSeed(), Random::FreshSeed());
}

}  // namespace
}  // namespace zalvoria
