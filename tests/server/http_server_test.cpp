// The transport through real HTTP on loopback: envelopes, tickets, hostile requests, rate
// limits, and what the hosted service's official client SDKs send.

#include "server/http_server.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "raw_connection.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using testing::json;
using testing::Reply;
using testing::Session;
using testing::TestServer;

// The transport's tests, run over each store.
class LeaderboardServer : public testing::BothStores {};

const char* const kExperience = "ExperienceTotalScore";

void ExpectErrorEnvelope(const Reply& reply, int http, const std::string& error) {
    EXPECT_EQ(reply.http, http);
    ASSERT_TRUE(reply.body.is_object()) << "the answer is not JSON";
    EXPECT_EQ(reply.body.value("code", 0), http);
    EXPECT_EQ(reply.body.value("error", ""), error);
    EXPECT_TRUE(reply.body.contains("status"));
    EXPECT_TRUE(reply.body.at("errorCode").is_number_integer());
    EXPECT_TRUE(reply.body.at("errorMessage").is_string());
    EXPECT_FALSE(reply.body.contains("data"));
}

TEST_P(LeaderboardServer, CallsWithoutAValidTicketAreNotAuthenticated) {
    TestServer server;
    Session player = server.Login("p");
    struct Case {
        const char* what;
        std::string ticket;
    };
    const Case cases[] = {
        {"no ticket", ""},
        {"unknown ticket", "0123456789ABCDEF0123456789ABCDEF"},
        {"ticket with a changed digit",
         player.ticket.substr(0, 31) + (player.ticket[31] == '0' ? "1" : "0")},
    };
    for (const char* call : {"UpdateUserTitleDisplayName", "UpdatePlayerStatistics",
                             "GetLeaderboard", "GetLeaderboardAroundPlayer"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(call) + ", " + c.what);
            Reply reply = server.Call(call, json::object(), c.ticket);
            ExpectErrorEnvelope(reply, 401, "NotAuthenticated");
            EXPECT_EQ(reply.body.at("errorCode"), 1074);
            EXPECT_EQ(reply.body.at("errorMessage"),
                      "This API method does not allow anonymous callers.");
        }
    }
}

TEST_P(LeaderboardServer, TicketsExpireAfterTwentyFourHours) {
    TestServer server;
    Session player = server.Login("p");
    server.clock.seconds += 24 * 3600 - 1;
    EXPECT_EQ(server.Send(player, kExperience, 1).code(), 200);
    server.clock.seconds += 1;
    ExpectErrorEnvelope(server.Send(player, kExperience, 1), 401, "NotAuthenticated");
    // Logging in again gives a fresh day.
    Session again = server.Login("p");
    EXPECT_EQ(again.playFabId, player.playFabId);
    EXPECT_EQ(server.Send(again, kExperience, 1).code(), 200);
}

TEST_P(LeaderboardServer, AnswersHostileRequestsWithTheRightErrorAndKeepsServing) {
    TestServer server;
    Session player = server.Login("p");
    struct Case {
        const char* what;
        std::string call;
        std::string body;
        int http;
        std::string error;
        std::string contentType = "application/json";
    };
    const std::string nested = std::string(20000, '[') + std::string(20000, ']');
    const Case cases[] = {
        {"body that is not JSON", "GetLeaderboard", "{not json", 400, "InvalidRequest"},
        {"empty body", "GetLeaderboard", "", 400, "InvalidRequest"},
        {"JSON array body", "GetLeaderboard", "[1,2]", 400, "InvalidRequest"},
        {"deeply nested body", "GetLeaderboard", nested, 400, "InvalidRequest"},
        {"ill-formed UTF-8", "UpdateUserTitleDisplayName", "{\"DisplayName\":\"ab\xFF\xFE\"}", 400,
         "InvalidRequest"},
        {"text content type", "GetLeaderboard", "{}", 400, "InvalidContentType", "text/plain"},
        {"form content type", "GetLeaderboard", "{}", 400, "InvalidContentType",
         "application/x-www-form-urlencoded"},
        {"body over 64 KiB", "GetLeaderboard",
         "{\"StatisticName\":\"" + std::string(70000, 'x') + "\"}", 413, "InvalidRequest"},
        {"unknown call", "DeleteAllPlayers", "{}", 404, "APINotFound"},
        {"start position as text", "GetLeaderboard", R"({"StatisticName":"S","StartPosition":"0"})",
         400, "InvalidParams"},
        {"negative start position", "GetLeaderboard", R"({"StatisticName":"S","StartPosition":-1})",
         400, "InvalidParams"},
        {"missing start position", "GetLeaderboard", R"({"StatisticName":"S"})", 400,
         "InvalidParams"},
        {"no results asked for", "GetLeaderboard",
         R"({"StatisticName":"S","StartPosition":0,"MaxResultsCount":0})", 400, "InvalidParams"},
        {"too many results asked for", "GetLeaderboardAroundPlayer",
         R"({"StatisticName":"S","MaxResultsCount":101})", 400, "InvalidParams"},
        {"statistic name as number", "GetLeaderboardAroundPlayer", R"({"StatisticName":7})", 400,
         "InvalidParams"},
        {"malformed player id", "GetLeaderboardAroundPlayer",
         R"({"StatisticName":"S","PlayFabId":"'; DROP TABLE players;--"})", 400, "InvalidParams"},
        {"value above int32", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":2147483648}]})", 400, "InvalidParams"},
        {"value below int32", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":-2147483649}]})", 400, "InvalidParams"},
        {"value above uint64", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":18446744073709551616}]})", 400,
         "InvalidParams"},
        {"fractional value", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":1.5}]})", 400, "InvalidParams"},
        {"value as text", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":"5"}]})", 400, "InvalidParams"},
        {"negative version", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"S","Value":5,"Version":-1}]})", 400, "InvalidParams"},
        {"statistics as object", "UpdatePlayerStatistics",
         R"({"Statistics":{"StatisticName":"S","Value":5}})", 400, "InvalidParams"},
        {"no statistics", "UpdatePlayerStatistics", R"({"Statistics":[]})", 400, "InvalidParams"},
        {"empty statistic name", "UpdatePlayerStatistics",
         R"({"Statistics":[{"StatisticName":"","Value":5}]})", 400, "InvalidParams"},
        {"control character in a name", "UpdateUserTitleDisplayName",
         R"({"DisplayName":"bad\u0007name"})", 400, "InvalidParams"},
        {"name of one character", "UpdateUserTitleDisplayName", R"({"DisplayName":"x"})", 400,
         "InvalidParams"},
        {"title id as number", "LoginWithCustomID", R"({"TitleId":5,"CustomId":"c"})", 400,
         "InvalidTitleId"},
        {"missing title id", "LoginWithCustomID", R"({"CustomId":"c","CreateAccount":true})", 400,
         "InvalidParams"},
        {"empty custom id", "LoginWithCustomID",
         R"({"TitleId":"ZALV1","CustomId":"","CreateAccount":true})", 400, "InvalidParams"},
        {"custom id over 100 characters", "LoginWithCustomID",
         R"({"TitleId":"ZALV1","CreateAccount":true,"CustomId":")" + std::string(101, 'c') + "\"}",
         400, "InvalidParams"},
        {"create account as text", "LoginWithCustomID",
         R"({"TitleId":"ZALV1","CustomId":"c","CreateAccount":"yes"})", 400, "InvalidParams"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply reply = server.Raw("/Client/" + c.call, c.body, {{"X-Authorization", player.ticket}},
                                 c.contentType);
        ExpectErrorEnvelope(reply, c.http, c.error);
        if (c.error == "InvalidParams") {
            EXPECT_TRUE(reply.body.at("errorDetails").is_object());
        }
    }
    // Other paths and methods get an envelope too.
    ExpectErrorEnvelope(server.Raw("/Admin/Shutdown", "{}", {}), 404, "APINotFound");
    Reply get = server.Raw("/Client/GetLeaderboard", "", {}, "application/json", "GET");
    EXPECT_EQ(get.body.at("code"), 404);

    EXPECT_EQ(server.Send(player, kExperience, 3).code(), 200);
    EXPECT_EQ(server.Login("someone else").playFabId.size(), 16u);
}

// A refusal that left the body unread would have the next call on the connection start
// inside that body.
TEST_P(LeaderboardServer, ARefusedCallLeavesItsKeepAliveConnectionReadyForTheNext) {
    TestServer server;
    const std::string filler = "{\"Filler\":\"" + std::string(60000, 'x') + "\"}";
    const std::string login = R"({"TitleId":"ZALV1","CustomId":"keep-alive","CreateAccount":true})";
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"unknown call", testing::RawRequest("POST", "/Client/Nope", "application/json", filler),
         404},
        {"text content type",
         testing::RawRequest("POST", "/Client/GetLeaderboard", "text/plain", filler), 400},
        {"other path", testing::RawRequest("POST", "/Admin/Reset", "application/json", filler),
         404},
        {"no ticket, chunked",
         testing::RawRequest("POST", "/Client/GetLeaderboard", "application/json", filler, true),
         401},
        {"login, chunked",
         testing::RawRequest("POST", "/Client/LoginWithCustomID", "application/json", login, true),
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::RawConnection connection(server.port());
        ASSERT_TRUE(connection.Send(c.request));
        std::optional<testing::RawAnswer> refused = connection.Read();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, c.status);
        ASSERT_TRUE(connection.Send(
            testing::RawRequest("POST", "/Client/LoginWithCustomID", "application/json", login)));
        std::optional<testing::RawAnswer> next = connection.Read();
        ASSERT_TRUE(next);
        EXPECT_EQ(next->status, 200);
        EXPECT_EQ(json::parse(next->body).at("code"), 200);
    }
}

// A plain request is read by hand, a chunked one by Beast, its update body by hand or as a JSON
// document: every way answers alike.
TEST_P(LeaderboardServer, AnUpdateIsAnsweredAlikeWhicheverWayItIsRead) {
    TestServer server(testing::TestOptionsKeeping("Level"));
    Session player = server.Login("p");
    const std::string cases[] = {
        R"({"Statistics":[{"StatisticName":"Level","Value":7}]})",
        R"({"Statistics":[{"StatisticName":"Level","Value":-0}]})",
        " {\n \"Statistics\" : [ { \"Value\" : 8 , \"Version\" : 0, \"StatisticName\" : "
        "\"Level\" } ] } ",
        R"({"Statistics":[{"StatisticName":"\u004cevel","Value":9}]})",
        R"({"Statistics":[{"StatisticName":"Level","Value":1,"Value":10}]})",
        R"({"Statistics":[{"StatisticName":"Level","Value":3},{"StatisticName":"Level","Value":4}]})",
        R"({"Statistics":[{"StatisticName":"Level","Value":3.0}]})",
        R"({"Statistics":[{"StatisticName":"Level"}]})",
        R"({"Statistics":[{"StatisticName":"Level","Value":1},]})",
        R"({"Statistics":[]})",
        "",
    };
    testing::RawConnection connection(server.port());
    const std::string headers = "X-Authorization: " + player.ticket + "\r\n";
    for (const std::string& body : cases) {
        SCOPED_TRACE(body);
        std::vector<testing::RawAnswer> answers;
        for (bool chunked : {false, true}) {
            ASSERT_TRUE(
                connection.Send(testing::RawRequest("POST", "/Client/UpdatePlayerStatistics",
                                                    "application/json", body, chunked, headers)));
            std::optional<testing::RawAnswer> answer = connection.Read();
            ASSERT_TRUE(answer);
            answers.push_back(*answer);
        }
        EXPECT_EQ(answers[0].status, answers[1].status);
        EXPECT_EQ(json::parse(answers[0].body), json::parse(answers[1].body));
        EXPECT_EQ(answers[0].Header("Content-Type"), answers[1].Header("Content-Type"));
    }
    Reply around =
        server.Call("GetLeaderboardAroundPlayer", {{"StatisticName", "Level"}}, player.ticket);
    // The last value given (a duplicate key's last value counts, as JSON readers take it).
    EXPECT_EQ(around.body["data"]["Leaderboard"][0]["StatValue"], 10);
}

// A chunked body has no length to check beforehand: it is cut off at the limit, answered, and
// its connection closed rather than read as further requests.
TEST_P(LeaderboardServer, ABodyOverTheLimitInChunksIsRefusedAndItsConnectionClosed) {
    TestServer server;
    const std::string oversized = "{\"Filler\":\"" + std::string(80000, 'x') + "\"}";
    struct Case {
        std::string method;
        std::string path;
        std::string contentType;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {"POST", "/Client/GetLeaderboard", "application/json", 413, "InvalidRequest"},
        {"POST", "/Client/LoginWithCustomID", "application/json", 413, "InvalidRequest"},
        {"POST", "/Client/GetLeaderboard", "text/plain", 400, "InvalidContentType"},
        {"POST", "/Somewhere/Else", "application/json", 404, "APINotFound"},
        {"PUT", "/Client/GetLeaderboard", "application/json", 404, "APINotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.path + " " + c.contentType);
        testing::RawConnection connection(server.port());
        connection.Send(testing::RawRequest(c.method, c.path, c.contentType, oversized, true));
        std::optional<testing::RawAnswer> answer = connection.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        json body = json::parse(answer->body, nullptr, false);
        EXPECT_EQ(body.value("code", 0), c.status);
        EXPECT_EQ(body.value("error", ""), c.error);
        // Browsers refuse an answer that names its allowed origin twice.
        EXPECT_EQ(answer->HeaderCount("Access-Control-Allow-Origin"), 1);
        EXPECT_EQ(answer->HeaderCount("X-RequestId"), 1);
        EXPECT_FALSE(connection.Read()) << "the rest of the body was answered as requests";
    }
    EXPECT_EQ(server.Login("still serving").playFabId.size(), 16u);
}

// A stop signal can arrive between binding and serving; it must not be lost.
TEST(ServerLifecycle, AStopAskedForBeforeServingEndsTheServingAtOnce) {
    testing::TempFolder folder;
    ServerOptions options = testing::TestOptions();
    options.databasePath = (folder.path() / "board.sqlite").string();
    zalvoria::LeaderboardServer server(options);
    ASSERT_GT(server.Bind(), 0);
    server.Stop();
    EXPECT_TRUE(server.Serve());
}

TEST_P(LeaderboardServer, EveryAnswerCarriesItsOwnRequestId) {
    TestServer server;
    Session player = server.Login("p");
    std::set<std::string> ids;
    for (const Reply& reply : {server.Send(player, kExperience, 1), server.Send(player, "", 1),
                               server.Raw("/nowhere", "{}", {})}) {
        std::string id = reply.header("X-RequestId");
        ASSERT_FALSE(id.empty());
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 3u);
}

TEST_P(LeaderboardServer, ThrottlesEachPlayerWithRetryAfterUntilTheWindowRefills) {
    ServerOptions options = testing::TestOptions();
    options.playerLimit = 2;
    options.limitWindow = std::chrono::seconds(60);
    TestServer server(options);
    Session ana = server.Login("ana");
    Session bob = server.Login("bob");
    EXPECT_EQ(server.Send(ana, kExperience, 1).code(), 200);
    EXPECT_EQ(server.Send(ana, kExperience, 1).code(), 200);
    Reply throttled = server.Send(ana, kExperience, 1);
    ExpectErrorEnvelope(throttled, 429, "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(throttled.body.at("errorCode"), 1199);
    EXPECT_EQ(throttled.body.at("retryAfterSeconds"), 30);
    EXPECT_EQ(throttled.header("Retry-After"), "30");
    // Others are not held back, and the throttled call changed nothing.
    EXPECT_EQ(server.Send(bob, kExperience, 1).code(), 200);
    server.clock.seconds += 30;
    EXPECT_EQ(server.Around(ana, kExperience, 1).data()["Leaderboard"][0]["StatValue"], 2);
}

TEST_P(LeaderboardServer, ThrottlesEachAddressBeforeReadingTheCall) {
    ServerOptions options = testing::TestOptions();
    options.addressLimit = 3;
    TestServer server(options);
    server.Login("a");
    server.Login("b");
    server.Login("c");
    Reply throttled = server.Call(
        "LoginWithCustomID", {{"TitleId", "ZALV1"}, {"CustomId", "d"}, {"CreateAccount", true}});
    ExpectErrorEnvelope(throttled, 429, "APIClientRequestRateLimitExceeded");
    EXPECT_GT(throttled.body.at("retryAfterSeconds").get<int>(), 0);
}

TEST_P(LeaderboardServer, ConcurrentUpdatesOfOnePlayerAllCount) {
    TestServer server;
    Session player = server.Login("p");
    constexpr int kThreads = 8;
    constexpr int kEach = 40;
    std::vector<std::thread> senders;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                if (server.Send(player, kExperience, 1).code() != 200) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& sender : senders) {
        sender.join();
    }
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(server.Around(player, kExperience, 1).data()["Leaderboard"][0]["StatValue"],
              kThreads * kEach);
}

// What the hosted service's official SDKs send: a query string naming the SDK, an
// X-PlayFabSDK header that may end in "-undefined", a charset on the content type and
// X-ReportErrorAsSuccess. They read the body, never the HTTP status.
class OfficialSdk : public testing::BothStores {
protected:
    Reply Send(const std::string& call, const json& body, const std::string& ticket = "") {
        testing::HeaderList headers = {{"X-PlayFabSDK", "JavaScriptSDK-undefined"},
                                       {"X-ReportErrorAsSuccess", "true"}};
        if (!ticket.empty()) {
            headers.emplace_back("X-Authorization", ticket);
        }
        return server.Raw("/Client/" + call + "?sdk=JavaScriptSDK-1.170.240315", body.dump(),
                          headers, "application/json; charset=utf-8");
    }

    TestServer server;
};

TEST_P(OfficialSdk, LoginAnswersEveryFieldTheSdkReadsWithoutChecking) {
    Reply login =
        Send("LoginWithCustomID", {{"TitleId", "ZALV1"},
                                   {"CustomId", "sdk"},
                                   {"CreateAccount", true},
                                   {"InfoRequestParameters", {{"GetPlayerProfile", true}}}});
    EXPECT_EQ(login.http, 200);
    ASSERT_EQ(login.code(), 200);
    EXPECT_EQ(login.body.at("status"), "OK");
    const json& data = login.data();
    EXPECT_TRUE(data.at("NewlyCreated").is_boolean());
    EXPECT_TRUE(data.at("EntityToken").is_object());
    EXPECT_TRUE(data.at("EntityToken").at("EntityToken").is_string());
    EXPECT_TRUE(data.at("EntityToken").at("TokenExpiration").is_string());
    EXPECT_TRUE(data.at("EntityToken").at("Entity").at("Id").is_string());
    EXPECT_TRUE(data.at("SessionTicket").is_string());
    EXPECT_TRUE(data.at("LastLoginTime").is_string());
}

// The SDKs serialise every member of their request classes: unset ones as null, and fields
// this server has no use for (custom tags, versions, profile switches) alongside.
TEST_P(OfficialSdk, RequestsWithEveryMemberTheSdkSerialisesAreUnderstood) {
    Reply login =
        Send("LoginWithCustomID",
             {{"TitleId", "ZALV1"},
              {"CustomId", "sdk-full"},
              {"CreateAccount", true},
              {"CustomTags", nullptr},
              {"EncryptedRequest", nullptr},
              {"PlayerSecret", nullptr},
              {"InfoRequestParameters",
               {{"GetCharacterInventories", false},
                {"GetCharacterList", false},
                {"GetPlayerProfile", true},
                {"GetPlayerStatistics", false},
                {"GetTitleData", false},
                {"GetUserAccountInfo", false},
                {"GetUserData", false},
                {"GetUserInventory", false},
                {"GetUserReadOnlyData", false},
                {"GetUserVirtualCurrency", false},
                {"PlayerStatisticNames", nullptr},
                {"ProfileConstraints",
                 {{"ShowAvatarUrl", false}, {"ShowDisplayName", true}, {"ShowStatistics", false}}},
                {"TitleDataKeys", nullptr},
                {"UserDataKeys", nullptr},
                {"UserReadOnlyDataKeys", nullptr}}}});
    ASSERT_EQ(login.code(), 200) << login.body.dump();
    std::string ticket = login.data().at("SessionTicket");
    std::string id = login.data().at("PlayFabId");
    struct Case {
        const char* call;
        json body;
    };
    const Case cases[] = {
        {"UpdateUserTitleDisplayName", {{"CustomTags", nullptr}, {"DisplayName", "Sdk Player"}}},
        {"UpdatePlayerStatistics",
         {{"CustomTags", nullptr},
          {"Statistics", {{{"StatisticName", kExperience}, {"Value", 12}, {"Version", nullptr}}}}}},
        {"GetLeaderboard",
         {{"CustomTags", nullptr},
          {"MaxResultsCount", nullptr},
          {"ProfileConstraints", nullptr},
          {"StartPosition", 0},
          {"StatisticName", kExperience},
          {"Version", nullptr},
          {"UseSpecificVersion", false}}},
        {"GetLeaderboardAroundPlayer",
         {{"CustomTags", nullptr},
          {"MaxResultsCount", 5},
          {"PlayFabId", nullptr},
          {"ProfileConstraints", {{"ShowDisplayName", true}, {"ShowLocations", false}}},
          {"StatisticName", kExperience},
          {"Version", nullptr},
          {"UseSpecificVersion", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Reply reply = Send(c.call, c.body, ticket);
        EXPECT_EQ(reply.code(), 200) << reply.body.dump();
    }
    Reply around = Send("GetLeaderboardAroundPlayer",
                        {{"StatisticName", kExperience}, {"PlayFabId", nullptr}}, ticket);
    ASSERT_EQ(around.data().at("Leaderboard").size(), 1u);
    const json& entry = around.data()["Leaderboard"][0];
    EXPECT_EQ(entry["PlayFabId"], id);
    EXPECT_EQ(entry["DisplayName"], "Sdk Player");
    EXPECT_EQ(entry["StatValue"], 12);
    EXPECT_EQ(entry["Position"], 0);
}

TEST_P(OfficialSdk, SuccessesWithNothingToSayStillCarryData) {
    Reply login = Send("LoginWithCustomID",
                       {{"TitleId", "ZALV1"}, {"CustomId", "sdk"}, {"CreateAccount", true}});
    std::string ticket = login.data().at("SessionTicket");
    Reply update = Send("UpdatePlayerStatistics",
                        {{"Statistics", {{{"StatisticName", kExperience}, {"Value", 4}}}}}, ticket);
    EXPECT_EQ(update.http, 200);
    EXPECT_EQ(update.body, json({{"code", 200}, {"status", "OK"}, {"data", json::object()}}));
    Reply page = Send("GetLeaderboard",
                      {{"StatisticName", "CompetitionHighScore"}, {"StartPosition", 0}}, ticket);
    EXPECT_EQ(page.data().at("Leaderboard"), json::array());
}

TEST_P(OfficialSdk, FailuresArriveAsHttpOkWithTheRealStatusInTheBody) {
    struct Case {
        const char* call;
        json body;
        int code;
        std::string error;
    };
    const Case cases[] = {
        {"LoginWithCustomID",
         {{"TitleId", "ZALV1"}, {"CustomId", "nobody"}},
         400,
         "AccountNotFound"},
        {"GetLeaderboard", {{"StatisticName", "S"}, {"StartPosition", 0}}, 401, "NotAuthenticated"},
        {"NoSuchCall", json::object(), 404, "APINotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Reply reply = Send(c.call, c.body);
        EXPECT_EQ(reply.http, 200);
        EXPECT_EQ(reply.code(), c.code);
        EXPECT_EQ(reply.error(), c.error);
    }
}

TEST_P(OfficialSdk, BrowsersMayAskBeforeCallingFromAnotherOrigin) {
    testing::RawConnection connection(server.port());
    ASSERT_TRUE(connection.Send(
        "OPTIONS /Client/GetLeaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Origin: http://classroom.local\r\nAccess-Control-Request-Method: POST\r\n\r\n"));
    std::optional<testing::RawAnswer> preflight = connection.Read();
    ASSERT_TRUE(preflight);
    EXPECT_EQ(preflight->status, 204);
    EXPECT_EQ(preflight->Header("Access-Control-Allow-Origin"), "*");
    EXPECT_NE(preflight->Header("Access-Control-Allow-Headers").find("X-Authorization"),
              std::string::npos);
    // The web build sends its batches' ids too.
    EXPECT_NE(preflight->Header("Access-Control-Allow-Headers").find("X-Zalvoria-Update-Id"),
              std::string::npos);
}

ZALVORIA_BOTH_STORES(LeaderboardServer);
ZALVORIA_BOTH_STORES(OfficialSdk);

}  // namespace
}  // namespace zalvoria
