// Several servers on one Redis, and a Redis that goes away under load.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "test_server.h"

namespace zalvoria {
namespace {

using testing::Reply;
using testing::Session;
using testing::TestServer;

const char* const kExperience = "ExperienceTotalScore";
const char* const kHighScore = "CompetitionHighScore";

int ValueOn(const TestServer& server, const Session& session, const std::string& statistic) {
    nlohmann::json rows = server.Around(session, statistic, 1).data()["Leaderboard"];
    return rows.empty() ? 0 : rows[0]["StatValue"].get<int>();
}

Reply SendWithId(const TestServer& server, const Session& session, const std::string& statistic,
                 int value, const std::string& updateId) {
    nlohmann::json body = {{"Statistics", {{{"StatisticName", statistic}, {"Value", value}}}}};
    return server.Raw("/Client/UpdatePlayerStatistics", body.dump(),
                      {{"X-Authorization", session.ticket}, {"X-Zalvoria-Update-Id", updateId}});
}

ServerOptions OverRedis(const std::string& url) {
    ServerOptions options = testing::TestOptions();
    options.store = url;
    return options;
}

// One player written through two servers at once, from several connections on each: every sum
// counts once and the highest score is the highest sent, whichever server took it.
TEST(SharedRedis, OnePlayerWrittenThroughTwoServersAtOnceKeepsMaxAndSumExact) {
    testing::TestRedis* redis = testing::TestRedis::Get();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    std::string url = redis->Url();
    TestServer first(OverRedis(url));
    TestServer second(OverRedis(url));
    Session onFirst = first.Login("shared-player");
    Session onSecond = second.Login("shared-player");
    ASSERT_EQ(onFirst.playFabId, onSecond.playFabId);

    constexpr int kSendersEach = 4;
    constexpr int kRounds = 60;
    std::atomic<int> failures{0};
    std::vector<std::thread> senders;
    for (int s = 0; s < 2 * kSendersEach; ++s) {
        const TestServer& server = s % 2 == 0 ? first : second;
        const Session& session = s % 2 == 0 ? onFirst : onSecond;
        senders.emplace_back([&, s] {
            for (int round = 0; round < kRounds; ++round) {
                // Scores that rise and fall, so an update read before a higher one and applied
                // after it would show.
                int score = (round * 7919 + s * 104729) % 100'000;
                if (server.Send(session, kExperience, 3).code() != 200 ||
                    server.Send(session, kHighScore, score).code() != 200) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(failures.load(), 0);
    int highest = 0;
    for (int s = 0; s < 2 * kSendersEach; ++s) {
        for (int round = 0; round < kRounds; ++round) {
            highest = std::max(highest, (round * 7919 + s * 104729) % 100'000);
        }
    }
    for (const TestServer* server : {&first, &second}) {
        const Session& session = server == &first ? onFirst : onSecond;
        EXPECT_EQ(ValueOn(*server, session, kExperience), 3 * 2 * kSendersEach * kRounds);
        EXPECT_EQ(ValueOn(*server, session, kHighScore), highest);
    }
}

// Writers send points (each batch with its update id, sent again until it is answered as
// done) while Redis is killed and started again over its files: the servers take calls again
// without a restart, and the board holds exactly the points acknowledged, none lost, none twice.
TEST(SharedRedis, ARedisKilledAndRestartedUnderLoadLosesNoAcknowledgedWrite) {
    std::unique_ptr<testing::TestRedis> redis = testing::TestRedis::Own();
    if (redis == nullptr) {
        GTEST_SKIP() << "redis-server is not installed or did not start on loopback";
    }
    std::string url = redis->Url();
    TestServer first(OverRedis(url));
    TestServer second(OverRedis(url));

    constexpr int kWriters = 6;
    std::mutex mutex;
    std::condition_variable changed;
    int acknowledged = 0;
    int refused = 0;
    std::atomic<bool> stop{false};
    std::vector<int> points(kWriters, 0);
    std::vector<Session> sessions;
    for (int w = 0; w < kWriters; ++w) {
        sessions.push_back((w % 2 == 0 ? first : second).Login("writer-" + std::to_string(w)));
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const TestServer& server = w % 2 == 0 ? first : second;
            for (int batch = 0; !stop; ++batch) {
                std::string id = "w" + std::to_string(w) + "-" + std::to_string(batch);
                while (SendWithId(server, sessions[w], kExperience, 1, id).code() != 200) {
                    std::lock_guard lock(mutex);
                    ++refused;
                    changed.notify_all();
                    if (stop) {
                        return;
                    }
                }
                std::lock_guard lock(mutex);
                ++points[w];
                ++acknowledged;
                changed.notify_all();
            }
        });
    }
    auto waitFor = [&](auto done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), done);
    };
    EXPECT_TRUE(waitFor([&] { return acknowledged >= 200; }));
    redis->Kill();
    EXPECT_TRUE(waitFor([&] { return refused >= kWriters; }));
    ASSERT_TRUE(redis->Restart());
    int before = 0;
    {
        std::lock_guard lock(mutex);
        before = acknowledged;
    }
    EXPECT_TRUE(waitFor([&] { return acknowledged >= before + 200; }))
        << "the servers did not take calls again";
    stop = true;
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int w = 0; w < kWriters; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(ValueOn(first, sessions[w], kExperience), points[w]);
    }
}

}  // namespace
}  // namespace zalvoria
