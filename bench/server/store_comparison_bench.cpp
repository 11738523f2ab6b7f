// zalvoria-server beside Redis, on the same machine, with the same load: 64 connections, each
// its own thread, over the same 100,000 players. Started by bench/server/compare-stores.sh,
// which runs the servers (pinned to two cores) and names them here:
//
//   ZALVORIA_BENCH_TARGETS="sqlite-server=PORT:PID redis-server=PORT:PID:PID
//                           redis-always=PORT:PID redis-memory=PORT:PID"
//
// A zalvoria-server target is driven through its HTTP calls; a Redis target with the commands
// each call needs (an update: ZADD; a window around the player: ZREVRANK, ZREVRANGE, HMGET of
// the names; a top-100 page: ZREVRANGE, HMGET). "update-id" is the update with an update id
// (X-Zalvoria-Update-Id), for the zalvoria-server targets only. Reported per call and target:
// requests per second, median and 99th-percentile latency, and the CPU time the serving processes
// spent per request (from /proc: the server's, and Redis's when it stands behind the server).
//
// The same program seeds the stores for the script: --seed-sqlite FILE,
// --seed-zalvoria-redis URL, --seed-redis URL; --free-port prints a free loopback port.

#include <benchmark/benchmark.h>
#include <hiredis/hiredis.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_players.h"
#include "http_client.h"
#include "load_report.h"
#include "server/call_requests.h"
#include "server/redis_client.h"
#include "server/redis_leaderboard.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using bench::kHighScore;
using bench::kPlayers;

// Also sizes the per-thread result slots in RunLoad and the spacing of players in PlayerOf.
// Together with the next limit it caps one run at 64 * 5,000 = 320,000 requests.
constexpr int kConnections = 64;
constexpr int kMostRequestsPerConnection = 5'000;
constexpr auto kLongestRun = std::chrono::seconds(4);
// These two keys must match the literal 'board' and 'names' in SeedRedis's script, which cannot
// see the constants.
const char* const kRawBoard = "board";
const char* const kRawNames = "names";

// CPU seconds a process has used so far, from /proc/PID/stat.
double ProcessCpuSeconds(pid_t pid) {
    // If the process does not exist the stream fails to open, the text stays empty and the missing
    // parenthesis below turns that into 0 seconds.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    // The second field is the program's name in parentheses and may itself hold spaces or
    // parentheses, so counting fields from the start would go astray. The last ')' is a sure end
    // of it.
    size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) {
        return 0;
    }
    // Skips the parenthesis and the space after it, so the first word read is field 3, the process
    // state.
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    double ticks = 0;
    // Fields 3 onwards; utime and stime are the 14th and 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    // The kernel counts in clock ticks: 250 ticks at 100 per second are 2.5 seconds. A figure is
    // therefore no finer than one tick, which averages out only over many requests.
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// One server to measure. `http` picks the kind of client, and `processes` are those whose CPU time
// is added up, which may be several for one target.
struct Target {
    std::string name;
    int port = 0;
    std::vector<pid_t> processes;
    bool http = false;
};

// Splits the variable at white space, then each item at '=' and ':'. "redis-server=7001:812:815"
// gives port 7001 and processes 812 and 815. With the variable unset the list is empty and main()
// registers no benchmarks.
std::vector<Target> TargetsFromEnvironment() {
    std::vector<Target> targets;
    const char* text = std::getenv("ZALVORIA_BENCH_TARGETS");
    std::istringstream list(text ? text : "");
    std::string item;
    while (list >> item) {
        size_t equals = item.find('=');
        if (equals == std::string::npos) {
            continue;
        }
        Target target;
        target.name = item.substr(0, equals);
        // The name alone decides the protocol: "sqlite-server" and "redis-server" are driven over
        // HTTP, "redis-always" and "redis-memory" with Redis commands. Renaming a target can
        // change how it is driven.
        target.http = target.name.find("server") != std::string::npos;
        std::istringstream numbers(item.substr(equals + 1));
        std::string number;
        std::getline(numbers, number, ':');
        target.port = std::atoi(number.c_str());
        while (std::getline(numbers, number, ':')) {
            target.processes.push_back(static_cast<pid_t>(std::atoi(number.c_str())));
        }
        targets.push_back(target);
    }
    return targets;
}

// One connection of the load: makes its next request, true when it was answered rightly.
class LoadClient {
public:
    // Clients are deleted through this base, so it must be virtual for RedisLoad to free its
    // connection.
    virtual ~LoadClient() = default;
    // Blocks until the answer is in. RunLoad calls each client from one thread only, so
    // implementations need no locking.
    virtual bool Request(int connection, int request) = 0;
};

// The player a connection plays as: spread over the whole board.
int PlayerOf(int connection) {
    // The division rounds down to 1,562, so connection 63 plays player 98,406: the players are
    // distinct and stay below kPlayers.
    return connection * (kPlayers / kConnections);
}

class HttpLoad : public LoadClient {
public:
    HttpLoad(int port, int connection, std::string call) : client_(port), call_(std::move(call)) {
        json login = {{"TitleId", "ZALV1"}, {"CustomId", bench::CustomIdOf(PlayerOf(connection))}};
        std::optional<testing::RawAnswer> answer =
            client_.Post("/Client/LoginWithCustomID", {}, login.dump());
        if (!answer || answer->status != 200) {
            throw std::runtime_error("benchmark login failed");
        }
        // A reply without a ticket throws here, since a JSON null does not convert to a string.
        ticket_ = json::parse(answer->body)["data"]["SessionTicket"];
    }

    bool Request(int connection, int request) override {
        std::string body;
        testing::HeaderList headers = {{"X-Authorization", ticket_}};
        if (call_ == "update-id") {
            // A new id each time, as the game's batches have: never one the window holds.
            headers.emplace_back("X-Zalvoria-Update-Id", NewUpdateId());
        }
        if (call_ == "update" || call_ == "update-id") {
            body = json({{"Statistics",
                          {{{"StatisticName", kHighScore},
                            {"Value", 50'000 + connection * 1000 + request}}}}})
                       .dump();
        } else if (call_ == "around") {
            body = json({{"StatisticName", kHighScore}, {"MaxResultsCount", 5}}).dump();
        } else {
            body =
                json(
                    {{"StatisticName", kHighScore}, {"StartPosition", 0}, {"MaxResultsCount", 100}})
                    .dump();
        }
        std::string path = call_ == "around"   ? "/Client/GetLeaderboardAroundPlayer"
                           : call_ == "top100" ? "/Client/GetLeaderboard"
                                               : "/Client/UpdatePlayerStatistics";
        std::optional<testing::RawAnswer> answer = client_.Post(path, headers, body);
        return answer && answer->status == 200;
    }

private:
    // 32 random lower-case hexadecimal digits.
    std::string NewUpdateId() {
        static const char kHex[] = "0123456789abcdef";
        std::string id(32, '0');
        for (size_t half = 0; half < 2; ++half) {
            uint64_t bits = random_();
            for (size_t i = 0; i < 16; ++i, bits >>= 4) {
                id[half * 16 + i] = kHex[bits & 0x0F];
            }
        }
        return id;
    }

    testing::HttpClient client_;
    std::string call_;
    std::string ticket_;
    std::mt19937_64 random_{std::random_device{}()};
};

// Owns one hiredis context, which must not be shared between threads; hence one object per
// connection.
class RedisLoad : public LoadClient {
public:
    RedisLoad(int port, int connection, std::string call) : call_(std::move(call)) {
        context_ = redisConnect("127.0.0.1", port);
        if (context_ == nullptr || context_->err != 0) {
            throw std::runtime_error("cannot reach the benchmark's Redis");
        }
        // The list is built anew just to pick one id, which is slow but happens before timing.
        // Connection 2 is index 3,124 and so id 3,125, in the same text form that SeedRedis stored
        // as the board's member.
        member_ =
            PlayFabIdText(bench::BenchPlayers()[static_cast<size_t>(PlayerOf(connection))].id);
    }
    ~RedisLoad() override { redisFree(context_); }

    bool Request(int connection, int request) override {
        if (call_ == "update") {
            // ZADD answers 0 when it only changes an existing member's score; Ok() accepts that,
            // as it rejects only errors and missing replies.
            return Ok(Command({"ZADD", kRawBoard,
                               std::to_string(50'000 + connection * 1000 + request), member_}));
        }
        std::vector<std::string> ids;
        if (call_ == "around") {
            std::unique_ptr<redisReply, void (*)(void*)> rank(
                Command({"ZREVRANK", kRawBoard, member_}), freeReplyObject);
            // A player absent from the board gives a nil reply, which counts as a failed request.
            if (!rank || rank->type != REDIS_REPLY_INTEGER) {
                return false;
            }
            // Ranks start at 0. Rank 10 reads 8 to 12 with the player in the middle; rank 0 is
            // held at 0 and reads 0 to 4, because a negative start would count from the board's
            // other end.
            long long first = std::max(0LL, rank->integer - 2);
            ids = Range(first, first + 4);
        } else {
            ids = Range(0, 99);
        }
        std::vector<std::string> names = {"HMGET", kRawNames};
        names.insert(names.end(), ids.begin(), ids.end());
        // The empty check comes first because HMGET without fields is an error. A name that is
        // missing comes back as nil inside the array and still passes.
        return !ids.empty() && Ok(Command(names));
    }

private:
    // Returns a reply the caller must free, or null when the connection failed. Passing lengths
    // lets arguments hold spaces or zero bytes; the pointers stay valid because `arguments`
    // outlives the blocking call.
    redisReply* Command(const std::vector<std::string>& arguments) {
        std::vector<const char*> texts;
        std::vector<size_t> lengths;
        for (const std::string& argument : arguments) {
            texts.push_back(argument.data());
            lengths.push_back(argument.size());
        }
        return static_cast<redisReply*>(redisCommandArgv(context_, static_cast<int>(texts.size()),
                                                         texts.data(), lengths.data()));
    }

    // Takes over the reply and frees it, so it must not be read afterwards.
    static bool Ok(redisReply* reply) {
        bool ok = reply != nullptr && reply->type != REDIS_REPLY_ERROR;
        if (reply != nullptr) {
            freeReplyObject(reply);
        }
        return ok;
    }

    // The members at ranks [first, last], highest first (with their scores, as a page needs).
    std::vector<std::string> Range(long long first, long long last) {
        std::unique_ptr<redisReply, void (*)(void*)> range(
            Command({"ZREVRANGE", kRawBoard, std::to_string(first), std::to_string(last),
                     "WITHSCORES"}),
            freeReplyObject);
        std::vector<std::string> ids;
        if (range && range->type == REDIS_REPLY_ARRAY) {
            // Members and scores alternate in one flat array, so ten elements give five ids. The
            // scores are fetched for their cost and dropped.
            for (size_t i = 0; i + 1 < range->elements; i += 2) {
                ids.emplace_back(range->element[i]->str, range->element[i]->len);
            }
        }
        return ids;
    }

    std::string call_;
    redisContext* context_ = nullptr;
    std::string member_;
};

// Connects and logs in all clients first, so the measured time and CPU hold only the requests.
void RunLoad(benchmark::State& state, const Target& target, const std::string& call) {
    std::vector<std::unique_ptr<LoadClient>> clients;
    for (int c = 0; c < kConnections; ++c) {
        if (target.http) {
            clients.push_back(std::make_unique<HttpLoad>(target.port, c, call));
        } else {
            clients.push_back(std::make_unique<RedisLoad>(target.port, c, call));
        }
    }
    // Each thread writes only its own slot and the outer vectors keep their size, so no lock is
    // needed. The slots are not cleared between iterations, which is one reason main() asks for a
    // single one.
    std::vector<std::vector<double>> latencies(kConnections);
    std::vector<int> failures(kConnections, 0);
    for (auto _ : state) {
        double cpuAtStart = 0;
        for (pid_t process : target.processes) {
            cpuAtStart += ProcessCpuSeconds(process);
        }
        Clock::time_point start = Clock::now();
        Clock::time_point deadline = start + kLongestRun;
        std::vector<std::thread> threads;
        for (int c = 0; c < kConnections; ++c) {
            // `c` is copied because the loop moves on while the thread runs; the references stay
            // good because the threads are joined within this iteration.
            threads.emplace_back([&, c] {
                latencies[c].reserve(kMostRequestsPerConnection);
                // The deadline is checked only between requests, so one already sent is waited for
                // and a run may last slightly beyond the limit.
                for (int r = 0; r < kMostRequestsPerConnection && Clock::now() < deadline; ++r) {
                    // The whole Request() is timed, including building the body or, for Redis,
                    // both or all three round trips of a page.
                    Clock::time_point sent = Clock::now();
                    bool answered = clients[c]->Request(c, r);
                    Clock::time_point back = Clock::now();
                    if (!answered) {
                        // Failures leave no latency, so they count neither in the percentiles nor
                        // in requests per second.
                        ++failures[c];
                        continue;
                    }
                    latencies[c].push_back(
                        std::chrono::duration<double, std::milli>(back - sent).count());
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Starts from minus the first reading: 12.0 seconds before and 15.5 after leave 3.5 spent,
        // or 35 microseconds each over 100,000 requests.
        double cpu = -cpuAtStart;
        for (pid_t process : target.processes) {
            cpu += ProcessCpuSeconds(process);
        }
        bench::ReportLoad(state, latencies, failures, seconds, cpu, "cpu_us");
    }
}

// Runs `script` over `players` in slices, so no one call carries all of them.
void SeedInSlices(
    RedisClient& redis, const RedisScript& script, const std::vector<std::string>& head,
    const std::function<std::vector<std::string>(const bench::BenchPlayer&)>& fields) {
    std::vector<bench::BenchPlayer> players = bench::BenchPlayers();
    // The 100,000 players make 100 script calls. Redis serves nobody else while a script runs, and
    // its argument count is limited, so the slices keep both small.
    for (size_t first = 0; first < players.size(); first += 1000) {
        // Every call starts with a fresh copy of the head, because the script expects it at the
        // same positions each time.
        std::vector<std::string> arguments = head;
        for (size_t i = first; i < std::min(players.size(), first + 1000); ++i) {
            std::vector<std::string> more = fields(players[i]);
            arguments.insert(arguments.end(), more.begin(), more.end());
        }
        redis.Run(script, arguments);
    }
}

// The players in a zalvoria-server's Redis layout (see RedisLeaderboard).
void SeedZalvoriaRedis(const std::string& url) {
    RedisPool pool(*ParseRedisUrl(url));
    RedisLeaderboard leaderboard(pool, ServiceOptions{});
    RedisClient redis(*ParseRedisUrl(url));
    std::string prefix = RedisLeaderboard::Prefix("ZALV1");
    // The custom ids below are hashed with this store's own secret; another secret would file the
    // players under different keys.
    std::string secret(redis.Command({"GET", prefix + "secret"}).Text());
    // Scores are stored negated, so 300 becomes -300 and ascending order puts the best first.
    // Redis orders equal scores by member, and each member starts with a rising counter in 16 hex
    // digits, so whoever was added earlier ranks higher. The 'at:' hash leads from an id to that
    // member.
    const RedisScript seed(R"lua(
local p = ARGV[1]
for i = 3, #ARGV, 5 do
  local id = ARGV[i]
  redis.call('HSET', p .. 'customs', ARGV[i + 1], id)
  redis.call('HSET', p .. 'player:' .. id, 'created', '1700000000', 'last', '1700000000', 'key', ARGV[i + 3])
  redis.call('HSET', p .. 'shown', id, ARGV[i + 2])
  redis.call('HSET', p .. 'names', ARGV[i + 3], id)
  local member = string.format('%016x', redis.call('INCR', p .. 'reached')) .. ':' .. id
  redis.call('ZADD', p .. 'board:' .. ARGV[2], -tonumber(ARGV[i + 4]), member)
  redis.call('HSET', p .. 'at:' .. ARGV[2], id, member)
end
)lua");
    // The head fills ARGV[1] and ARGV[2]; the five values per player must keep the order the
    // script reads from ARGV[i] to ARGV[i + 4].
    SeedInSlices(redis, seed, {prefix, kHighScore}, [&](const bench::BenchPlayer& player) {
        return std::vector<std::string>{PlayFabIdText(player.id),
                                        KeyedHash(secret, player.customId), player.name,
                                        NameKey(player.name), std::to_string(player.score)};
    });
}

// The players as a plain board and a hash of names, for Redis driven on its own.
void SeedRedis(const std::string& url) {
    RedisClient redis(*ParseRedisUrl(url));
    const RedisScript seed(R"lua(
for i = 1, #ARGV, 3 do
  redis.call('ZADD', 'board', ARGV[i + 2], ARGV[i])
  redis.call('HSET', 'names', ARGV[i], ARGV[i + 1])
end
)lua");
    // With no head the script starts at ARGV[1] and steps by three: id, name, score. Scores keep
    // their sign here, which is why RedisLoad reads the board in reverse.
    SeedInSlices(redis, seed, {}, [](const bench::BenchPlayer& player) {
        return std::vector<std::string>{PlayFabIdText(player.id), player.name,
                                        std::to_string(player.score)};
    });
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    if (argc == 3 && std::string(argv[1]) == "--seed-sqlite") {
        bench::SeedDatabase(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--seed-zalvoria-redis") {
        SeedZalvoriaRedis(argv[2]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--seed-redis") {
        SeedRedis(argv[2]);
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--free-port") {
        std::printf("%d\n", zalvoria::testing::FreePort());
        return 0;
    }
    static const std::vector<Target> targets = TargetsFromEnvironment();
    // "update-id": the same update carrying an update id, which the server remembers (only the
    // zalvoria-server targets take it).
    for (const std::string call : {"update", "update-id", "around", "top100"}) {
        for (const Target& target : targets) {
            if (call == "update-id" && !target.http) {
                continue;
            }
            benchmark::RegisterBenchmark(
                (call + "/" + target.name).c_str(),
                [&target, call](benchmark::State& state) { RunLoad(state, target, call); })
                ->Iterations(1)
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
