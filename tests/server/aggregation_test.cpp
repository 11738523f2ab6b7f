/*
 * Checks how a current and an incoming value combine under each rule, and which names select a
 * rule.
 */
#include "server/aggregation.h"

#include <gtest/gtest.h>

#include <limits>

namespace zalvoria {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(Aggregation, KeepsTheValueEachRuleAsksFor) {
    struct Case {
        Aggregation aggregation;
        // Empty when no value is held yet; the incoming one is then kept as it is, even -4 under
        // Max.
        std::optional<int32_t> current;
        int32_t incoming;
        // Empty when a sum leaves the int32_t range: kMax - 1 plus 1 still gives kMax, but kMax
        // plus 1 gives nothing rather than wrapping.
        std::optional<int32_t> kept;
    };
    const Case cases[] = {
        {Aggregation::Last, std::nullopt, 7, 7},
        {Aggregation::Last, 9, 3, 3},
        {Aggregation::Min, 9, 3, 3},
        {Aggregation::Min, 3, 9, 3},
        {Aggregation::Max, 9, 3, 9},
        {Aggregation::Max, std::nullopt, -4, -4},
        {Aggregation::Sum, std::nullopt, 5, 5},
        {Aggregation::Sum, 5, -8, -3},
        {Aggregation::Sum, kMax - 1, 1, kMax},
        {Aggregation::Sum, kMax, 1, std::nullopt},
        {Aggregation::Sum, kMin, -1, std::nullopt},
        {Aggregation::Sum, kMin, kMax, -1},
    };
    for (const Case& c : cases) {
        // An absent current value shows as 0 here, because an empty optional must not be
        // dereferenced.
        SCOPED_TRACE(::testing::Message()
                     << "rule " << int(c.aggregation) << " current " << (c.current ? *c.current : 0)
                     << " incoming " << c.incoming);
        EXPECT_EQ(Aggregate(c.aggregation, c.current, c.incoming), c.kept);
    }
}

TEST(Aggregation, ParsesOnlyTheFourNames) {
    EXPECT_EQ(ParseAggregation("Max"), Aggregation::Max);
    EXPECT_EQ(ParseAggregation("Sum"), Aggregation::Sum);
    // Matching is case-sensitive, and an unknown name gives no rule instead of a default.
    EXPECT_EQ(ParseAggregation("max"), std::nullopt);
    EXPECT_EQ(ParseAggregation(""), std::nullopt);
}

}  // namespace
}  // namespace zalvoria
