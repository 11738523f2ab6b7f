// The connections an attacker (or a broken device) can open: slow and idle ones, floods of
// header lines, bodies declared larger than allowed, pipelined requests. Each is met without
// holding up the others. Other machines are stood in for by other loopback addresses.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "http_client.h"
#include "raw_connection.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using testing::json;
using testing::RawAnswer;
using testing::RawConnection;
using testing::RawRequest;
using testing::TestServer;

std::string LoginRequest(const std::string& customId, const std::string& headers = "") {
    return RawRequest(
        "POST", "/Client/LoginWithCustomID", "application/json",
        R"({"TitleId":"ZALV1","CustomId":")" + customId + R"(","CreateAccount":true})", false,
        headers);
}

// "127.0.0.N".
std::string Loopback(int n) {
    return "127.0.0." + std::to_string(n);
}

// A client answers within its ordinary time-out: a login on a new connection.
void ExpectANormalClientIsAnswered(const TestServer& server, const std::string& customId) {
    testing::HttpClient client(server.port(), std::chrono::seconds(2));
    std::optional<RawAnswer> answer =
        client.Post("/Client/LoginWithCustomID", {},
                    R"({"TitleId":"ZALV1","CustomId":")" + customId + R"(","CreateAccount":true})");
    ASSERT_TRUE(answer) << "no answer within the client's time-out";
    EXPECT_EQ(answer->status, 200);
}

TEST(HostileConnections, SlowAndIdleConnectionsLeaveANormalClientItsAnswers) {
    ServerOptions options = testing::TestOptions();
    options.http.maxConnectionsPerAddress = 16;
    options.http.maxConnections = 1024;
    TestServer server(options);
    std::vector<std::unique_ptr<RawConnection>> idle;
    std::vector<std::unique_ptr<RawConnection>> slow;
    // Sixteen machines with sixteen connections each: half never say a word, half send their
    // header lines one at a time, and each machine tries a few more than it may have.
    for (int machine = 2; machine < 18; ++machine) {
        for (int i = 0; i < 20; ++i) {
            auto connection =
                std::make_unique<RawConnection>(server.port(), Loopback(machine).c_str());
            if (machine % 2 == 0) {
                idle.push_back(std::move(connection));
            } else {
                connection->Send("POST /Client/GetLeaderboard HTTP/1.1\r\nHost: x\r\n");
                slow.push_back(std::move(connection));
            }
        }
    }
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        for (auto& connection : slow) {
            connection->Send("X-Slow-" + std::to_string(round) + ": still typing\r\n");
        }
        ExpectANormalClientIsAnswered(server, "normal-" + std::to_string(round));
    }
    EXPECT_LE(server.OpenConnections(), 16u * 16u + 1u);
}

TEST(HostileConnections, ConnectionsOverTheCapsAreRefusedAtOnce) {
    ServerOptions options = testing::TestOptions();
    options.http.maxConnectionsPerAddress = 3;
    options.http.maxConnections = 5;
    TestServer server(options);
    // Each connection kept is seen through to an answer, so the server has counted it.
    std::vector<std::unique_ptr<RawConnection>> kept;
    auto keep = [&](int machine) {
        kept.push_back(std::make_unique<RawConnection>(server.port(), Loopback(machine).c_str()));
        ASSERT_TRUE(kept.back()->Send(LoginRequest("m" + std::to_string(kept.size()))));
        std::optional<RawAnswer> answer = kept.back()->Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 200);
    };
    auto expectRefused = [&](int machine, int status) {
        RawConnection refused(server.port(), Loopback(machine).c_str());
        refused.Send(LoginRequest("refused"));
        std::optional<RawAnswer> answer = refused.Read();
        ASSERT_TRUE(answer) << "a refused connection is told why";
        EXPECT_EQ(answer->status, status);
        EXPECT_EQ(json::parse(answer->body).at("code"), status);
        EXPECT_TRUE(refused.ClosedByServer());
    };
    for (int i = 0; i < 3; ++i) {
        keep(2);
    }
    expectRefused(2, 429);
    keep(3);
    keep(4);
    expectRefused(5, 503);
    // A machine whose connection is let go may open another: a connection the server closes
    // is counted out before the client sees it closed.
    ASSERT_TRUE(kept.front()->Send(LoginRequest("leaving", "Connection: close\r\n")));
    ASSERT_TRUE(kept.front()->Read());
    ASSERT_TRUE(kept.front()->ClosedByServer());
    kept.erase(kept.begin());
    EXPECT_EQ(server.OpenConnections(), 4u);
    keep(2);
}

TEST(HostileConnections, TimeOutsCloseSlowHeadsSlowBodiesAndIdleConnections) {
    ServerOptions options = testing::TestOptions();
    options.http.headTimeout = std::chrono::milliseconds(300);
    options.http.bodyTimeout = std::chrono::milliseconds(300);
    options.http.idleTimeout = std::chrono::milliseconds(300);
    TestServer server(options);
    struct Case {
        const char* what;
        std::string sent;
        int answers;
    };
    const Case cases[] = {
        {"nothing at all", "", 0},
        {"half a head", "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\n", 0},
        {"half a body",
         "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: "
         "application/json\r\nContent-Length: 100\r\n\r\n{\"TitleId\"",
         0},
        {"idle after an answer", LoginRequest("idle"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server.port(), "127.0.0.1", std::chrono::seconds(5));
        connection.Send(c.sent);
        for (int i = 0; i < c.answers; ++i) {
            ASSERT_TRUE(connection.Read());
        }
        EXPECT_TRUE(connection.ClosedByServer());
    }
}

TEST(HostileConnections, PipelinedRequestsAreAnsweredInOrder) {
    TestServer server;
    RawConnection connection(server.port());
    const std::string none = RawRequest("POST", "/Client/GetLeaderboard", "application/json",
                                        R"({"StatisticName":"S","StartPosition":0})");
    // Five requests in one write, the last split over two.
    std::string requests = LoginRequest("first") + LoginRequest("second") +
                           RawRequest("POST", "/Client/Nope", "application/json", "{}") + none +
                           LoginRequest("first");
    size_t half = requests.size() - 20;
    ASSERT_TRUE(connection.Send(requests.substr(0, half)));
    ASSERT_TRUE(connection.Send(requests.substr(half)));
    std::vector<int> statuses;
    std::vector<std::string> players;
    for (int i = 0; i < 5; ++i) {
        std::optional<RawAnswer> answer = connection.Read();
        ASSERT_TRUE(answer) << "answer " << i;
        statuses.push_back(answer->status);
        json body = json::parse(answer->body);
        if (body.contains("data")) {
            players.push_back(body["data"]["PlayFabId"]);
        }
    }
    EXPECT_EQ(statuses, (std::vector<int>{200, 200, 404, 401, 200}));
    ASSERT_EQ(players.size(), 3u);
    EXPECT_NE(players[0], players[1]);
    EXPECT_EQ(players[0], players[2]);

    // The same, a few bytes at a time: heads and bodies arrive in pieces.
    RawConnection trickle(server.port());
    for (size_t at = 0; at < requests.size(); at += 7) {
        ASSERT_TRUE(trickle.Send(requests.substr(at, 7)));
    }
    for (int expected : statuses) {
        std::optional<RawAnswer> answer = trickle.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, expected);
    }

    // A request asking to close is the last one answered.
    RawConnection closing(server.port());
    closing.Send(LoginRequest("first", "Connection: close\r\n") + LoginRequest("second"));
    ASSERT_TRUE(closing.Read());
    EXPECT_TRUE(closing.ClosedByServer());
}

TEST(HostileConnections, BadLengthsAndOversizedHeadsAreRefusedWithoutReadingFurther) {
    TestServer server;
    auto head = [](const std::string& lines) {
        return "POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: "
               "application/json\r\n" +
               lines + "\r\n";
    };
    struct Case {
        const char* what;
        std::string sent;
        int status;
    };
    const Case cases[] = {
        // Only the head is sent: an answer that came would have to have come without the body.
        {"a length far over the limit", head("Content-Length: 1000000000000\r\n"), 413},
        {"a length just over the limit", head("Content-Length: 65537\r\n"), 413},
        {"a length that is no number", head("Content-Length: lots\r\n"), 400},
        {"a negative length", head("Content-Length: -5\r\n"), 400},
        {"a length beyond 64 bits", head("Content-Length: 99999999999999999999999\r\n"), 400},
        {"two lengths", head("Content-Length: 4\r\nContent-Length: 5\r\n"), 400},
        {"header lines over 8 KiB", head("X-Big: " + std::string(9000, 'b') + "\r\n"), 431},
        {"not HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RawConnection connection(server.port(), "127.0.0.1", std::chrono::seconds(5));
        ASSERT_TRUE(connection.Send(c.sent));
        std::optional<RawAnswer> answer = connection.Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        json body = json::parse(answer->body, nullptr, false);
        EXPECT_EQ(body.value("code", 0), c.status);
        EXPECT_FALSE(answer->Header("X-RequestId").empty());
        EXPECT_TRUE(connection.ClosedByServer());
    }
    ExpectANormalClientIsAnswered(server, "after the bad lengths");
}

// Behind a reverse proxy every client comes from the proxy's address: only there does the
// server believe X-Forwarded-For (its last entry, the one the proxy added), and the proxy's
// connections count only towards the overall cap.
TEST(HostileConnections, OnlyTheTrustedProxySaysWhoTheClientIs) {
    ServerOptions options = testing::TestOptions();
    options.addressLimit = 1;
    options.trustedProxy = "127.0.0.2";
    options.http.maxConnectionsPerAddress = 2;
    TestServer server(options);
    struct Case {
        const char* what;
        const char* from;
        std::string forwardedFor;
        int status;
    };
    const Case cases[] = {
        {"a client through the proxy", "127.0.0.2", "10.0.0.7", 200},
        {"the same client again", "127.0.0.2", "10.0.0.7", 429},
        {"another client through the proxy", "127.0.0.2", "10.0.0.8", 200},
        {"a forged first entry", "127.0.0.2", "10.0.0.9, 10.0.0.7", 429},
        {"a machine that is no proxy", "127.0.0.3", "10.0.0.20", 200},
        {"the same machine naming someone else", "127.0.0.3", "10.0.0.21", 429},
    };
    // More connections from the proxy than any one address may have, all kept open.
    std::vector<std::unique_ptr<RawConnection>> open;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open.push_back(std::make_unique<RawConnection>(server.port(), c.from));
        open.back()->Send(LoginRequest("proxy", "X-Forwarded-For: " + c.forwardedFor + "\r\n"));
        std::optional<RawAnswer> answer = open.back()->Read();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, c.status);
        if (std::string(c.from) == "127.0.0.3") {
            open.pop_back();
        }
    }
}

TEST(HostileConnections, AClientThatWaitsForContinueGetsIt) {
    TestServer server;
    RawConnection connection(server.port());
    const std::string body = R"({"TitleId":"ZALV1","CustomId":"patient","CreateAccount":true})";
    ASSERT_TRUE(
        connection.Send("POST /Client/LoginWithCustomID HTTP/1.1\r\nHost: x\r\nContent-Type: "
                        "application/json\r\nExpect: 100-continue\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n"));
    std::optional<RawAnswer> goOn = connection.Read();
    ASSERT_TRUE(goOn);
    EXPECT_EQ(goOn->status, 100);
    ASSERT_TRUE(connection.Send(body));
    std::optional<RawAnswer> answer = connection.Read();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}

}  // namespace
}  // namespace zalvoria
