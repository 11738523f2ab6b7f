// Updates carrying an id (X-Zalvoria-Update-Id): a resend is answered as done and applied
// once, over each store and across a restart.

#include "server/update_ids.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "test_server.h"

namespace zalvoria {
namespace {

using testing::json;
using testing::Reply;
using testing::Session;
using testing::TestServer;

const char* const kHighScore = "CompetitionHighScore";
const char* const kExperience = "ExperienceTotalScore";

class UpdateIds : public testing::BothStores {};

// The window packs its ids side by side: ids of every length, one the start of another, taking
// one another's places as the window turns, and put back out of order after a gap.
TEST(UpdateIdWindow, HoldsExactlyTheLastIdsOfAnyLength) {
    auto idOf = [](size_t n) {
        static const size_t kLengths[] = {1, 64, 2, 32, 3, 17};
        return std::string(kLengths[n % std::size(kLengths)], 'a') + std::to_string(n);
    };
    UpdateIdWindow window;
    const size_t kSent = 3 * kRememberedUpdateIds + 5;
    for (size_t n = 0; n < kSent; ++n) {
        EXPECT_EQ(window.Add(idOf(n)), n);
        for (size_t back : {size_t{0}, size_t{1}, kRememberedUpdateIds - 1, kRememberedUpdateIds}) {
            if (back <= n) {
                SCOPED_TRACE(::testing::Message()
                             << "sent " << n << ", looking " << back << " back");
                EXPECT_EQ(window.Holds(idOf(n - back)), back < kRememberedUpdateIds);
            }
        }
        EXPECT_FALSE(window.Holds(idOf(n).substr(1)));
        EXPECT_FALSE(window.Holds(idOf(n) + "x"));
    }
    UpdateIdWindow restored;
    restored.Restore(7, "seven");
    restored.Restore(2, "two");
    EXPECT_TRUE(restored.Holds("two"));
    EXPECT_TRUE(restored.Holds("seven"));
    EXPECT_FALSE(restored.Holds("sev"));
    EXPECT_EQ(restored.Add("eight"), 8U);
    restored.Restore(2 + kRememberedUpdateIds, "two again");
    EXPECT_FALSE(restored.Holds("two"));
    EXPECT_TRUE(restored.Holds("two again"));
    EXPECT_TRUE(restored.Holds("seven"));
    EXPECT_TRUE(restored.Holds("eight"));
}

TEST_P(UpdateIds, AResentUpdateIsAppliedOnceAlsoAfterARestartWithinTheWindow) {
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";
    // As the game makes them: 32 lower-case hexadecimal digits.
    const std::string batch = "5f0c9e2a7b3d41e8a6c2f19d0b7e4a36";
    Session ana;
    Session ben;
    {
        TestServer server(testing::TestOptions(), database);
        ana = server.Login("ana");
        ben = server.Login("ben");
        for (int send = 0; send < 3; ++send) {
            Reply reply = server.SendWithId(ana, kExperience, 3, batch);
            ASSERT_EQ(reply.code(), 200) << reply.body.dump();
            EXPECT_EQ(reply.data(), json::object());
        }
        EXPECT_EQ(server.ValueOf(ana, kExperience), 3);
        // Another player's window is its own.
        ASSERT_EQ(server.SendWithId(ben, kExperience, 5, batch).code(), 200);
        EXPECT_EQ(server.ValueOf(ben, kExperience), 5);
        // Without an id, every send is applied, as always.
        ASSERT_EQ(server.Send(ana, kExperience, 1).code(), 200);
        ASSERT_EQ(server.Send(ana, kExperience, 1).code(), 200);
        EXPECT_EQ(server.ValueOf(ana, kExperience), 5);
        // An id is remembered also when its update changed no value.
        ASSERT_EQ(server.SendWithId(ana, kHighScore, 40, "high-1").code(), 200);
        ASSERT_EQ(server.SendWithId(ana, kHighScore, 10, "high-2").code(), 200);
    }
    TestServer server(testing::TestOptions(), database);
    for (const char* id : {batch.c_str(), "high-2"}) {
        SCOPED_TRACE(id);
        ASSERT_EQ(server.SendWithId(ana, kExperience, 3, id).code(), 200);
        EXPECT_EQ(server.ValueOf(ana, kExperience), 5);
    }
    // The window holds the last ids only: 64 newer ones push the first out.
    for (size_t i = 0; i < kRememberedUpdateIds; ++i) {
        ASSERT_EQ(server.SendWithId(ana, kExperience, 1, "newer-" + std::to_string(i)).code(), 200);
    }
    EXPECT_EQ(server.ValueOf(ana, kExperience), 5 + 64);
    ASSERT_EQ(server.SendWithId(ana, kExperience, 1, "newer-0").code(), 200);
    EXPECT_EQ(server.ValueOf(ana, kExperience), 5 + 64);
    ASSERT_EQ(server.SendWithId(ana, kExperience, 3, batch).code(), 200);
    EXPECT_EQ(server.ValueOf(ana, kExperience), 5 + 64 + 3);
    EXPECT_EQ(server.ValueOf(ben, kExperience), 5);
}

TEST_P(UpdateIds, AMalformedIdIsRefusedAsAParameterAndNothingIsApplied) {
    TestServer server;
    Session player = server.Login("p");
    struct Case {
        std::string id;
        bool taken;
    };
    const Case cases[] = {
        {std::string(64, 'z'), true},  {"A_z-09", true}, {"7", true},    {"", false},
        {std::string(65, 'z'), false}, {"a b", false},   {"a/b", false}, {"a.b", false},
        {"caf\xC3\xA9", false},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Reply reply = server.SendWithId(player, kExperience, 1, c.id);
        if (c.taken) {
            EXPECT_EQ(reply.code(), 200);
            ++expected;
        } else {
            EXPECT_EQ(reply.http, 400);
            EXPECT_EQ(reply.error(), "InvalidParams");
            EXPECT_EQ(reply.body.value("errorCode", 0), 1000);
            EXPECT_TRUE(reply.body["errorDetails"].contains("X-Zalvoria-Update-Id"))
                << reply.body.dump();
        }
        EXPECT_EQ(server.ValueOf(player, kExperience), expected);
    }
    // Given twice, even alike, it is refused too.
    json body = {{"Statistics", {{{"StatisticName", kExperience}, {"Value", 1}}}}};
    Reply twice = server.Raw("/Client/UpdatePlayerStatistics", body.dump(),
                             {{"X-Authorization", player.ticket},
                              {"X-Zalvoria-Update-Id", "a"},
                              {"X-Zalvoria-Update-Id", "a"}});
    EXPECT_EQ(twice.error(), "InvalidParams");
    EXPECT_EQ(server.ValueOf(player, kExperience), expected);
    // Other calls do not look at it.
    json page = {{"StatisticName", kExperience}, {"StartPosition", 0}};
    EXPECT_EQ(server
                  .Raw("/Client/GetLeaderboard", page.dump(),
                       {{"X-Authorization", player.ticket}, {"X-Zalvoria-Update-Id", "a b"}})
                  .code(),
              200);
}

ZALVORIA_BOTH_STORES(UpdateIds);

}  // namespace
}  // namespace zalvoria
