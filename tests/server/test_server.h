#pragma once

// A leaderboard server inside the test process, on a free loopback port, over a fresh
// database in its own temporary folder; and the few calls the tests make through real HTTP.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "child_process.h"
#include "http_client.h"
#include "loopback_port.h"
#include "server/http_server.h"

extern char** environ;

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

// Where the boards are kept: the embedded SQLite database, or a shared Redis.
enum class StoreKind { Sqlite, Redis };

inline std::string StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "Sqlite" : "Redis";
}

// Reads `fd` until `text` has come, it closes, or `longest` has passed; whether `text` came.
inline bool ReadUntil(int fd, const std::string& text, std::chrono::milliseconds longest) {
    auto deadline = std::chrono::steady_clock::now() + longest;
    std::string seen;
    char chunk[4096];
    while (seen.find(text) == std::string::npos) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&waiting, 1, static_cast<int>(left.count())) <= 0) {
            return false;
        }
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0) {
            return false;
        }
        seen.append(chunk, static_cast<size_t>(got));
    }
    return true;
}

// One redis-server for the whole test program, started on first use on a free loopback port
// with every write synced to its append-only file, in its own temporary folder; stopped when
// the program ends. Each server of a test gets a database of its own.
class TestRedis {
public:
    // nullptr when redis-server is not installed or does not start.
    static TestRedis* Get() {
        static std::unique_ptr<TestRedis> redis = Start({});
        return redis.get();
    }

    // Another one, which asks every connection for kPassword.
    static constexpr const char* kPassword = "correct horse battery staple";
    static TestRedis* GuardedByPassword() {
        static std::unique_ptr<TestRedis> redis = Start({"--requirepass", kPassword});
        return redis.get();
    }

    // One of the test's own, to kill and start again (nullptr as Get).
    static std::unique_ptr<TestRedis> Own() { return Start({}); }

    ~TestRedis() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Kills it outright (SIGKILL), as a crash or a power cut would.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
    // Starts it again on the same port over the same files; whether it takes connections.
    bool Restart() {
        Kill();
        return Launch();
    }

    int port() const { return port_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // The store URL of a fresh database, or of the one already given to `name` (so a test can
    // restart a server over the same data).
    std::string Url(const std::string& name = "") {
        int database = 0;
        if (name.empty() || databases_.count(name) == 0) {
            database = next_++;
            if (!name.empty()) {
                databases_[name] = database;
            }
        } else {
            database = databases_[name];
        }
        return "redis://127.0.0.1:" + std::to_string(port_) + "/" + std::to_string(database);
    }

private:
    // A few tries: the free port may be taken by another test program before Redis binds it.
    static std::unique_ptr<TestRedis> Start(const std::vector<std::string>& more) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            auto redis = std::unique_ptr<TestRedis>(new TestRedis());
            redis->port_ = FreePort();
            redis->more_ = more;
            if (redis->Launch()) {
                return redis;
            }
        }
        return nullptr;
    }

    bool Launch() {
        std::vector<std::string> args = {"redis-server",    "--port",      std::to_string(port_),
                                         "--bind",          "127.0.0.1",   "--dir",
                                         folder().string(), "--save",      "",
                                         "--appendonly",    "yes",         "--appendfsync",
                                         "always",          "--databases", "4096",
                                         "--loglevel",      "notice"};
        args.insert(args.end(), more_.begin(), more_.end());
        // It says when it takes connections on its standard output; that is read until
        // then (for at most ten seconds) and closed after (Redis ignores a broken pipe).
        int output[2];
        if (pipe2(output, O_CLOEXEC) != 0) {
            return false;
        }
        pid_ = Spawn(args, output[1]);
        close(output[1]);
        if (pid_ < 0) {
            close(output[0]);
            return false;
        }
        bool ready = ReadUntil(output[0], "Ready to accept connections", std::chrono::seconds(10));
        close(output[0]);
        if (!ready) {
            Kill();
        }
        return ready;
    }

    TestRedis() = default;

    TempFolder folder_;
    pid_t pid_ = -1;
    int port_ = -1;
    std::vector<std::string> more_;
    int next_ = 1;
    std::map<std::string, int> databases_;
};

// The store the next TestServer uses unless told: set by BothStores for each of its tests.
inline StoreKind& CurrentStore() {
    static StoreKind kind = StoreKind::Sqlite;
    return kind;
}

// A suite whose tests run once over each store (instantiate it with ZALVORIA_BOTH_STORES).
// A test over Redis is skipped, saying so, when redis-server is not installed or cannot start.
class BothStores : public ::testing::TestWithParam<StoreKind> {
protected:
    BothStores() { CurrentStore() = GetParam(); }
    ~BothStores() override { CurrentStore() = StoreKind::Sqlite; }
    void SetUp() override {
        if (GetParam() == StoreKind::Redis && TestRedis::Get() == nullptr) {
            GTEST_SKIP() << "redis-server is not installed or did not start on loopback "
                            "(scripts/setup-deps.sh installs it)";
        }
    }
};

#define ZALVORIA_BOTH_STORES(Suite)                               \
    INSTANTIATE_TEST_SUITE_P(                                     \
        Stores, Suite,                                            \
        ::testing::Values(::zalvoria::testing::StoreKind::Sqlite, \
                          ::zalvoria::testing::StoreKind::Redis), \
        [](const auto& info) { return ::zalvoria::testing::StoreName(info.param); })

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

// TestOptions that also keep `statistic`, by `rule`.
inline ServerOptions TestOptionsKeeping(const std::string& statistic,
                                        Aggregation rule = Aggregation::Last) {
    ServerOptions options = TestOptions();
    options.service.aggregations[statistic] = rule;
    return options;
}

class TestServer {
public:
    // Over the current store: a database at `databasePath` (a new one when empty), or the
    // Redis database known by that path. `options.store`, when set, is used as it is.
    explicit TestServer(ServerOptions options = TestOptions(),
                        std::filesystem::path databasePath = {}) {
        if (options.store.empty() && CurrentStore() == StoreKind::Redis && TestRedis::Get()) {
            options.store = TestRedis::Get()->Url(databasePath.string());
        }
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

    // An update carrying `updateId` in its X-Zalvoria-Update-Id header.
    Reply SendWithId(const Session& session, const std::string& statistic, int64_t value,
                     const std::string& updateId) const {
        json body = {{"Statistics", {{{"StatisticName", statistic}, {"Value", value}}}}};
        return Raw("/Client/UpdatePlayerStatistics", body.dump(),
                   {{"X-Authorization", session.ticket}, {"X-Zalvoria-Update-Id", updateId}});
    }

    // The player's value on the board; 0 when it has none.
    int ValueOf(const Session& session, const std::string& statistic) const {
        json rows = Around(session, statistic, 1).data()["Leaderboard"];
        return rows.empty() ? 0 : rows[0]["StatValue"].get<int>();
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
