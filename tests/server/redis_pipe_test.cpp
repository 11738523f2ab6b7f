#include "server/redis_pipe.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include "test_server.h"

namespace zalvoria {
namespace {

const RedisScript kEcho("return {ARGV[1], redis.call('INCR', KEYS[1] or 'pipe-count')}");

class RedisPipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        redis_ = testing::TestRedis::Get();
        if (redis_ == nullptr) {
            GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
        }
        address_ = *ParseRedisUrl(redis_->Url());
    }

    // Runs the loop until `count` outcomes have come.
    std::vector<RedisOutcome> RunAll(RedisPipe& pipe, int count, bool killFirst = false) {
        std::vector<RedisOutcome> outcomes;
        for (int i = 0; i < count; ++i) {
            pipe.Run(kEcho, {std::to_string(i)},
                     [&outcomes](RedisOutcome outcome) { outcomes.push_back(outcome); });
        }
        if (killFirst) {
            RedisClient other(address_);
            other.Command({"CLIENT", "KILL", "TYPE", "normal", "SKIPME", "yes"});
        }
        io_.restart();
        while (outcomes.size() < static_cast<size_t>(count) && io_.run_one() > 0) {
        }
        return outcomes;
    }

    testing::TestRedis* redis_ = nullptr;
    RedisAddress address_;
    boost::asio::io_context io_;
};

// Scripts asked for in one turn go out together and come back in order; a Redis that forgot the
// script (SCRIPT FLUSH) is given its text again; a connection that breaks fails what it carried
// and the next script opens a new one.
TEST_F(RedisPipeTest, RunsScriptsInOrderReloadsThemAndRecoversFromABrokenConnection) {
    auto pipe = std::make_shared<RedisPipe>(io_.get_executor(), address_);
    std::vector<RedisOutcome> first = RunAll(*pipe, 50);
    ASSERT_EQ(first.size(), 50u);
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(first[i].failure, "");
        EXPECT_EQ(first[i].reply.At(0).Text(), std::to_string(i));
        EXPECT_EQ(first[i].reply.At(1).Integer(), static_cast<long long>(i) + 1);
    }

    RedisClient(address_).Command({"SCRIPT", "FLUSH"});
    std::vector<RedisOutcome> reloaded = RunAll(*pipe, 3);
    ASSERT_EQ(reloaded.size(), 3u);
    for (const RedisOutcome& outcome : reloaded) {
        EXPECT_EQ(outcome.failure, "");
    }
    EXPECT_EQ(reloaded[2].reply.At(1).Integer(), 53);

    // Killed with scripts in flight or not yet sent: each fails or runs, none is lost silently.
    std::vector<RedisOutcome> broken = RunAll(*pipe, 5, true);
    ASSERT_EQ(broken.size(), 5u);
    std::vector<RedisOutcome> after = RunAll(*pipe, 2);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0].failure, "");
    EXPECT_EQ(after[1].failure, "");
    pipe->Close();
}

TEST_F(RedisPipeTest, ARedisThatIsNotThereFailsTheScriptsAndAnErrorReplyIsAFailure) {
    RedisAddress nowhere = address_;
    nowhere.port = testing::FreePort();
    auto pipe = std::make_shared<RedisPipe>(io_.get_executor(), nowhere);
    std::vector<RedisOutcome> outcomes = RunAll(*pipe, 2);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_NE(outcomes[0].failure, "");
    EXPECT_NE(outcomes[1].failure, "");

    auto good = std::make_shared<RedisPipe>(io_.get_executor(), address_);
    const RedisScript failing("return redis.error_reply('nope')");
    std::vector<RedisOutcome> refused;
    good->Run(failing, {}, [&](RedisOutcome outcome) { refused.push_back(outcome); });
    io_.restart();
    while (refused.empty() && io_.run_one() > 0) {
    }
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].failure.find("nope"), std::string::npos);
    pipe->Close();
    good->Close();
}

}  // namespace
}  // namespace zalvoria
