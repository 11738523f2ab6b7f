#include "server/connection_limits.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

// A flood that ebbs is told once for each halving of its peak, and ordinary traffic never.
TEST(ConnectionLimits, SaysWhenAFloodOfConnectionsHasEbbed) {
    ConnectionLimits limits(0, 0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(limits.TryOpen("10.0.0.1", false), ConnectionLimits::Verdict::Open);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(limits.Close("10.0.0.1", false));
    }
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(limits.TryOpen("10.0.0.2", false), ConnectionLimits::Verdict::Open);
    }
    std::vector<size_t> toldAt;
    for (size_t open = 1000; open > 0; --open) {
        if (limits.Close("10.0.0.2", false)) {
            toldAt.push_back(open - 1);
        }
    }
    EXPECT_EQ(toldAt, (std::vector<size_t>{500, 250, 125, 64}));
    EXPECT_EQ(limits.Open(), 0u);
}

}  // namespace
}  // namespace zalvoria
