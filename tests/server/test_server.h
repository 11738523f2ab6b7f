#pragma once

// A leaderboard server inside the test process, on a free loopback port, over a fresh
// database in its own temporary folder; and the few calls the tests make through real HTTP.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "http_client.h"
#include "server/http_server.h"

namespace zalvoria::testing {

using nlohmann::json;

// A folder under ZALVORIA_TEST_TMP (or the system's temporary folder), removed afterwards.
class TempFolder {
public:
    TempFolder() {
        const char* root = std::getenv("ZALVORIA_TEST_TMP");
        std::filesystem::path base = root ? root : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(base);
        std::string pattern = (base / "server-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Time the tests move by hand: tickets expire and rate limits refill by it.
struct ManualClock {
    std::atomic<int64_t> seconds{1'700'000'000};

    WallClock AsWallClock() {
        return [this] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(seconds.load()));
        };
    }
};

struct Reply {
    int http = 0;
    json body;
    RawAnswer raw;

    std::string header(const std::string& name) const { return raw.Header(name); }
    int code() const { return body.value("code", 0); }
    std::string error() const { return body.value("error", ""); }
    const json& data() const { return body.at("data"); }
};

struct Session {
    std::string playFabId;
    std::string ticket;
};

// Options as the tests like them: a free port, no rate limits, a few threads.
inline ServerOptions TestOptions() {
    ServerOptions options;
    options.port = 0;
    options.playerLimit = 0;
    options.addressLimit = 0;
    options.service.accountLimit = 0;
    options.threads = 2;
    return options;
}

class TestServer {
public:
    explicit TestServer(ServerOptions options = TestOptions(),
                        std::filesystem::path databasePath = {}) {
        if (databasePath.empty()) {
            databasePath = folder_.path() / "leaderboard.sqlite";
        }
        options.databasePath = databasePath.string();
        if (!options.service.clock) {
            options.service.clock = clock.AsWallClock();
        }
        title_ = options.service.titleId;
        server_ = std::make_unique<LeaderboardServer>(options);
        port_ = server_->Bind();
        if (port_ <= 0) {
            throw std::runtime_error("test server could not bind");
        }
        serving_ = std::thread([this] { server_->Serve(); });
    }
    ~TestServer() {
        server_->Stop();
        serving_.join();
    }

    int port() const { return port_; }
    size_t OpenConnections() const { return server_->OpenConnections(); }
    const std::string& title() const { return title_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    HttpClient Client() const { return HttpClient(port_); }

    // Sends `body` as it stands (no JSON check) with the given headers, on a new connection.
    Reply Raw(const std::string& path, const std::string& body, const HeaderList& headers,
              const std::string& contentType = "application/json",
              const std::string& method = "POST") const {
        HttpClient client = Client();
        std::optional<RawAnswer> answer = client.Send(method, path, headers, body, contentType);
        Reply reply;
        if (!answer) {
            ADD_FAILURE() << "no answer from the server for " << path;
            return reply;
        }
        reply.http = answer->status;
        reply.body = json::parse(answer->body, nullptr, false);
        reply.raw = std::move(*answer);
        return reply;
    }

    Reply Call(const std::string& name, const json& body, const std::string& ticket = "") const {
        HeaderList headers;
        if (!ticket.empty()) {
            headers.emplace_back("X-Authorization", ticket);
        }
        return Raw("/Client/" + name, body.dump(), headers);
    }

    Session Login(const std::string& customId, bool createAccount = true) const {
        Reply reply =
            Call("LoginWithCustomID",
                 {{"TitleId", title_}, {"CustomId", customId}, {"CreateAccount", createAccount}});
        EXPECT_EQ(reply.code(), 200) << reply.body.dump();
        if (reply.code() != 200) {
            return {};
        }
        return {reply.data().at("PlayFabId"), reply.data().at("SessionTicket")};
    }

    Reply Rename(const Session& session, const std::string& name) const {
        return Call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, session.ticket);
    }

    Reply Send(const Session& session, const std::string& statistic, int64_t value) const {
        return Call("UpdatePlayerStatistics",
                    {{"Statistics", {{{"StatisticName", statistic}, {"Value", value}}}}},
                    session.ticket);
    }

    Reply Page(const Session& session, const std::string& statistic, int start, int count) const {
        return Call(
            "GetLeaderboard",
            {{"StatisticName", statistic}, {"StartPosition", start}, {"MaxResultsCount", count}},
            session.ticket);
    }

    Reply Around(const Session& session, const std::string& statistic, int count) const {
        return Call("GetLeaderboardAroundPlayer",
                    {{"StatisticName", statistic}, {"MaxResultsCount", count}}, session.ticket);
    }

    ManualClock clock;

private:
    TempFolder folder_;
    std::string title_;
    std::unique_ptr<LeaderboardServer> server_;
    int port_ = -1;
    std::thread serving_;
};

// The players' ids of a leaderboard answer, in order.
inline std::vector<std::string> Ids(const Reply& reply) {
    std::vector<std::string> ids;
    for (const json& entry : reply.data().at("Leaderboard")) {
        ids.push_back(entry.at("PlayFabId"));
    }
    return ids;
}

}  // namespace zalvoria::testing
