// Boards exist only for the statistics the server was started with: any other name is refused
// in every call, so no client can make boards of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/call_requests.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using testing::json;
using testing::Reply;
using testing::Session;
using testing::TestServer;

const char* const kHighScore = "CompetitionHighScore";
const char* const kExperience = "ExperienceTotalScore";
const char* const kKept = "Stars Collected";

class KeptStatistics : public testing::BothStores {};

json Update(std::initializer_list<std::string> names) {
    json statistics = json::array();
    for (const std::string& name : names) {
        statistics.push_back({{"StatisticName", name}, {"Value", 4}});
    }
    return {{"Statistics", statistics}};
}

TEST_P(KeptStatistics, OnlyTheConfiguredStatisticsHaveBoards) {
    TestServer server(testing::TestOptionsKeeping(kKept, Aggregation::Sum));
    Session player = server.Login("p");
    struct Case {
        const char* call;
        json body;
        bool kept;
    };
    const std::string nul("Competition\0HighScore", 21);
    const Case cases[] = {
        {"UpdatePlayerStatistics", Update({kHighScore}), true},
        {"UpdatePlayerStatistics", Update({kExperience}), true},
        {"UpdatePlayerStatistics", Update({kKept}), true},
        {"UpdatePlayerStatistics", Update({"Unknown"}), false},
        {"UpdatePlayerStatistics", Update({"competitionhighscore"}), false},
        {"UpdatePlayerStatistics", Update({"CompetitionHighScore "}), false},
        {"UpdatePlayerStatistics", Update({nul}), false},
        // All or nothing: the kept one in it is not applied either.
        {"UpdatePlayerStatistics", Update({kExperience, "Unknown"}), false},
        {"GetLeaderboard", {{"StatisticName", kKept}, {"StartPosition", 0}}, true},
        {"GetLeaderboard", {{"StatisticName", "Unknown"}, {"StartPosition", 0}}, false},
        {"GetLeaderboardAroundPlayer", {{"StatisticName", kExperience}}, true},
        {"GetLeaderboardAroundPlayer", {{"StatisticName", "Unknown"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.body.dump());
        Reply reply = server.Call(c.call, c.body, player.ticket);
        if (c.kept) {
            EXPECT_EQ(reply.code(), 200) << reply.body.dump();
            continue;
        }
        EXPECT_EQ(reply.http, 400);
        EXPECT_EQ(reply.error(), "InvalidParams");
        EXPECT_EQ(reply.body.value("errorCode", 0), 1000);
        EXPECT_TRUE(reply.body["errorDetails"].contains("StatisticName")) << reply.body.dump();
    }
    EXPECT_EQ(server.ValueOf(player, kExperience), 4);
    EXPECT_EQ(server.ValueOf(player, kKept), 4);
}

// A statistic dropped from the configuration is no longer served, and its values stay stored
// for when it is kept again.
TEST_P(KeptStatistics, ADroppedStatisticIsRefusedAndComesBackWhenKeptAgain) {
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";
    Session player;
    {
        TestServer server(testing::TestOptionsKeeping(kKept), database);
        player = server.Login("p");
        ASSERT_EQ(server.Send(player, kKept, 7).code(), 200);
        ASSERT_EQ(server.Send(player, kHighScore, 9).code(), 200);
    }
    {
        TestServer server(testing::TestOptions(), database);
        EXPECT_EQ(server.Page(player, kKept, 0, 10).error(), "InvalidParams");
        EXPECT_EQ(server.ValueOf(player, kHighScore), 9);
    }
    TestServer server(testing::TestOptionsKeeping(kKept), database);
    EXPECT_EQ(server.ValueOf(player, kKept), 7);
}

ZALVORIA_BOTH_STORES(KeptStatistics);

TEST(KeptStatisticNames, AreOneToAHundredPrintableCharacters) {
    struct Case {
        std::string name;
        bool printable;
    };
    const Case cases[] = {
        {"CompetitionHighScore", true},
        {"Stars Collected", true},
        {"Caf\xC3\xA9 \xE6\x98\x9F", true},
        {"x", true},
        {std::string(100, 'x'), true},
        {"", false},
        {std::string(101, 'x'), false},
        {std::string("a\0b", 3), false},
        {"a\tb", false},
        {"a\x7F", false},
        {"\xE2\x80\xAEgnp", false},  // a direction override
        {"a\xE2\x80\x8B"
         "b",
         false},                      // a zero-width space
        {"\xEE\x80\x80", false},      // private use
        {"\xF4\x8F\xBF\xBF", false},  // a noncharacter, unassigned
        {"\xC3", false},              // cut-off UTF-8
        {"\xC0\xAF", false},          // overlong UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsPrintableStatisticName(c.name), c.printable);
    }
}

TEST(KeptStatisticNames, AFlagWithAnUnprintableNameStopsTheServerFromStarting) {
    for (const std::string flag : {"Stars\tCollected=Sum", "=Sum", "Stars=Average"}) {
        SCOPED_TRACE(flag);
        int output[2];
        ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
        pid_t pid = testing::Spawn(
            {ZALVORIA_SERVER_BINARY, "--port", "0", "--db", "unused.sqlite", "--statistic", flag},
            output[1]);
        close(output[1]);
        close(output[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
    }
}

}  // namespace
}  // namespace zalvoria
