/*
 * Tests RateLimiter by passing the time into each Take, so no test sleeps. Take returns 0 when the
 * call may go ahead and otherwise the seconds to wait.
 */
#include "server/rate_limiter.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

using std::chrono::seconds;

const RateLimiter::TimePoint kStart{seconds(1000)};

TEST(RateLimiter, LetsABurstThroughThenSaysHowLongToWait) {
    RateLimiter limiter(3, seconds(60));
    EXPECT_EQ(limiter.Take("a", kStart), 0);
    EXPECT_EQ(limiter.Take("a", kStart), 0);
    EXPECT_EQ(limiter.Take("a", kStart), 0);
    // One token comes back every 20 seconds.
    EXPECT_EQ(limiter.Take("a", kStart), 20);
    // A refused call costs nothing: the wait falls from 20 to 5 after 15 seconds, and the token is
    // there at 20.
    EXPECT_EQ(limiter.Take("a", kStart + seconds(15)), 5);
    EXPECT_EQ(limiter.Take("a", kStart + seconds(20)), 0);
    EXPECT_EQ(limiter.Take("a", kStart + seconds(20)), 20);
}

TEST(RateLimiter, CountsEachKeyApart) {
    RateLimiter limiter(1, seconds(60));
    EXPECT_EQ(limiter.Take("a", kStart), 0);
    EXPECT_EQ(limiter.Take("b", kStart), 0);
    EXPECT_GT(limiter.Take("a", kStart), 0);
}

TEST(RateLimiter, ZeroLiftsTheLimit) {
    RateLimiter limiter(0, seconds(60));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(limiter.Take("a", kStart), 0);
    }
}

TEST(RateLimiter, AClockSetBackGivesNoTokens) {
    RateLimiter limiter(1, seconds(60));
    EXPECT_EQ(limiter.Take("a", kStart), 0);
    EXPECT_GT(limiter.Take("a", kStart - seconds(3600)), 0);
    // Had the earlier call moved the key's stored time back an hour, this one would count 3630
    // seconds and grant a token. Only half of one is due.
    EXPECT_GT(limiter.Take("a", kStart + seconds(30)), 0);
}

TEST(RateLimiter, ForgetsRefilledKeysButStillLimitsBusyOnes) {
    RateLimiter limiter(2, seconds(60));
    EXPECT_EQ(limiter.Take("busy", kStart), 0);
    EXPECT_EQ(limiter.Take("busy", kStart), 0);
    // Enough new keys, much later, to make the limiter drop the refilled ones.
    for (int i = 0; i < 10000; ++i) {
        limiter.Take("client" + std::to_string(i), kStart + seconds(1));
    }
    // One second returns a thirtieth of a token. A forgotten key would start again with two and be
    // let through.
    EXPECT_GT(limiter.Take("busy", kStart + seconds(1)), 0);
}

}  // namespace
}  // namespace zalvoria
