// zalvoria-server's calls under load: a server in this process on a free loopback port, over a
// database of 100,000 ranked players, driven through 64 keep-alive connections, each its own
// thread and its own logged-in player. Every load run is bounded both in requests and in time
// and stops by itself. Reported per call: requests per second over the run, and the median
// and 99th-percentile latency of single requests.
//
//   build/release/bench/server/leaderboard_server_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_players.h"
#include "http_client.h"
#include "load_report.h"
#include "server/display_name.h"
#include "server/http_server.h"
#include "server/keyed_hash.h"
#include "server/store.h"

namespace zalvoria {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

using bench::CustomIdOf;
using bench::kHighScore;
using bench::kPlayers;
using bench::SeedDatabase;

constexpr int kConnections = 64;
constexpr int kMostRequestsPerConnection = 4'000;
constexpr auto kLongestRun = std::chrono::seconds(4);

// The seeded database and a server over it, made once for every benchmark of the program.
class LoadedServer {
public:
    LoadedServer() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zalvoria-bench-XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder_ = pattern;
        database_ = (folder_ / "leaderboard.sqlite").string();
        SeedDatabase(database_);
        ServerOptions options;
        options.port = 0;
        options.databasePath = database_;
        // One address sends everything here; the limits would only measure themselves.
        options.playerLimit = 0;
        options.addressLimit = 0;
        options.http.maxConnectionsPerAddress = 0;
        // The slow connections must outlast a run.
        options.http.headTimeout = std::chrono::seconds(30);
        server_ = std::make_unique<LeaderboardServer>(options);
        port_ = server_->Bind();
        serving_ = std::thread([this] { server_->Serve(); });
    }
    ~LoadedServer() {
        server_->Stop();
        serving_.join();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    int port() const { return port_; }
    const std::string& database() const { return database_; }

    static LoadedServer& Get() {
        static LoadedServer server;
        return server;
    }

private:
    std::filesystem::path folder_;
    std::string database_;
    std::unique_ptr<LeaderboardServer> server_;
    int port_ = -1;
    std::thread serving_;
};

struct Connection {
    std::unique_ptr<testing::HttpClient> client;
    std::string ticket;
};

Connection Connect(int port, int player) {
    Connection connection;
    connection.client = std::make_unique<testing::HttpClient>(port);
    json login = {{"TitleId", "ZALV1"}, {"CustomId", CustomIdOf(player)}};
    std::optional<testing::RawAnswer> result =
        connection.client->Post("/Client/LoginWithCustomID", {}, login.dump());
    if (!result || result->status != 200) {
        throw std::runtime_error("benchmark login failed");
    }
    connection.ticket = json::parse(result->body)["data"]["SessionTicket"];
    return connection;
}

// The body of the connection's next request.
using MakeBody = std::string (*)(int connection, int request);

std::string HighScoreUpdate(int connection, int request) {
    json body = {
        {"Statistics",
         {{{"StatisticName", kHighScore}, {"Value", 50'000 + connection * 1000 + request}}}}};
    return body.dump();
}

std::string AroundPlayer(int, int) {
    return json({{"StatisticName", kHighScore}, {"MaxResultsCount", 5}}).dump();
}

std::string TopHundred(int, int) {
    return json({{"StatisticName", kHighScore}, {"StartPosition", 0}, {"MaxResultsCount", 100}})
        .dump();
}

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs the load through kConnections connections; fills the benchmark's counters.
void RunLoad(benchmark::State& state, const char* call, MakeBody makeBody) {
    LoadedServer& server = LoadedServer::Get();
    std::vector<Connection> connections;
    for (int c = 0; c < kConnections; ++c) {
        // Players spread over the whole board.
        connections.push_back(Connect(server.port(), c * (kPlayers / kConnections)));
    }
    const std::string path = std::string("/Client/") + call;
    std::vector<std::vector<double>> latencies(kConnections);
    std::vector<int> failures(kConnections, 0);
    // The clients' own CPU time, taken off the process's to leave the server's.
    std::vector<double> clientCpu(kConnections, 0.0);
    for (auto _ : state) {
        double processCpuAtStart = ProcessCpuSeconds();
        Clock::time_point start = Clock::now();
        Clock::time_point deadline = start + kLongestRun;
        std::vector<std::thread> threads;
        for (int c = 0; c < kConnections; ++c) {
            threads.emplace_back([&, c] {
                double cpuAtStart = ThreadCpuSeconds();
                Connection& connection = connections[c];
                testing::HeaderList headers = {{"X-Authorization", connection.ticket}};
                latencies[c].reserve(kMostRequestsPerConnection);
                for (int r = 0; r < kMostRequestsPerConnection && Clock::now() < deadline; ++r) {
                    std::string body = makeBody(c, r);
                    Clock::time_point sent = Clock::now();
                    std::optional<testing::RawAnswer> result =
                        connection.client->Post(path, headers, body);
                    Clock::time_point answered = Clock::now();
                    if (!result || result->status != 200) {
                        ++failures[c];
                        continue;
                    }
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(answered - sent).count());
                }
                clientCpu[c] = ThreadCpuSeconds() - cpuAtStart;
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        double serverCpu = ProcessCpuSeconds() - processCpuAtStart;
        for (double each : clientCpu) {
            serverCpu -= each;
        }
        bench::ReportLoad(state, latencies, failures, seconds, serverCpu, "server_cpu_us");
    }
}

void BM_UpdatePlayerStatistics(benchmark::State& state) {
    RunLoad(state, "UpdatePlayerStatistics", HighScoreUpdate);
}

void BM_GetLeaderboardAroundPlayer(benchmark::State& state) {
    RunLoad(state, "GetLeaderboardAroundPlayer", AroundPlayer);
}

void BM_GetLeaderboardTopHundred(benchmark::State& state) {
    RunLoad(state, "GetLeaderboard", TopHundred);
}

// The around-player load while 2,000 idle connections and 500 that send their header lines a
// few bytes at a time are open beside it (the attack that took the old server down): the
// normal clients' latency is the figure to watch.
void BM_AroundPlayerBesideSlowAndIdleConnections(benchmark::State& state) {
    LoadedServer& server = LoadedServer::Get();
    std::vector<std::unique_ptr<testing::RawConnection>> hostile;
    for (int i = 0; i < 2500; ++i) {
        std::string from = "127.0.1." + std::to_string(2 + i / 50);
        hostile.push_back(std::make_unique<testing::RawConnection>(server.port(), from.c_str()));
        if (i >= 2000) {
            hostile.back()->Send("POST /Client/GetLeaderboard HTTP/1.1\r\nX-Slow: ");
        }
    }
    RunLoad(state, "GetLeaderboardAroundPlayer", AroundPlayer);
    state.counters["hostile_connections"] = double(hostile.size());
}

// What a start costs over the same database: reading every player and value back and
// rebuilding the ranked boards.
void BM_StartOverAHundredThousandPlayers(benchmark::State& state) {
    const std::string& database = LoadedServer::Get().database();
    for (auto _ : state) {
        Store store(database);
        LeaderboardService service(store, ServiceOptions{});
        benchmark::DoNotOptimize(&service);
    }
}

BENCHMARK(BM_UpdatePlayerStatistics)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLeaderboardAroundPlayer)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetLeaderboardTopHundred)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AroundPlayerBesideSlowAndIdleConnections)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartOverAHundredThousandPlayers)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
