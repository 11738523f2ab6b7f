// The teacher's class page under load: a server in this process on a free loopback port, over
// a classroom of 1,000 classes of 30 children, each child with 40 sets and 20 questions of
// results; 8 keep-alive connections, each its own thread, ask for random classes' pages
// (GET /teacher/api/class) for a few seconds. Reported: requests per second, the median and
// 99th-percentile latency of one page, and the page's size. Run it on two cores:
//
//   taskset -c 0,1 build/release/bench/server/class_page_bench
//
// The classroom is made once, in a folder under ZALVORIA_BENCH_TMP (or the system's temporary
// folder; /dev/shm makes the 30,000 commits of the setup quick).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "http_client.h"
#include "load_report.h"
#include "server/class_database.h"
#include "server/http_server.h"
#include "server/teacher_password.h"

namespace zalvoria {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using testing::HeaderList;
using testing::HttpClient;
using testing::RawAnswer;

constexpr int kTeachers = 10;
constexpr int kClasses = 1000;
constexpr int kChildren = 30;
constexpr int kSets = 40;
constexpr int kQuestions = 20;
constexpr int kConnections = 8;
constexpr auto kRun = std::chrono::seconds(4);
constexpr const char* kPassword = "bench-password-1";

class LoadedClassroom {
public:
    LoadedClassroom() {
        const char* root = std::getenv("ZALVORIA_BENCH_TMP");
        std::filesystem::path base = root ? root : std::filesystem::temp_directory_path().string();
        std::string pattern = (base / "zalvoria-class-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        folder_ = pattern;
        std::string database = (folder_ / "classroom.sqlite").string();
        Seed(database);
        ServerOptions options;
        options.port = 0;
        options.databasePath = database;
        options.playerLimit = 0;
        options.addressLimit = 0;
        options.http.maxConnectionsPerAddress = 0;
        server_ = std::make_unique<LeaderboardServer>(options);
        port_ = server_->Bind();
        serving_ = std::thread([this] { server_->Serve(); });
        for (int t = 0; t < kTeachers; ++t) {
            HttpClient client(port_);
            std::optional<RawAnswer> answer = client.Send(
                "POST", "/teacher/api/login", {},
                json{{"Name", "Teacher " + std::to_string(t)}, {"Password", kPassword}}.dump());
            std::string cookie = answer ? answer->Header("Set-Cookie") : "";
            cookies_.push_back(cookie.substr(0, cookie.find(';')));
        }
        HttpClient client(port_);
        std::optional<RawAnswer> page =
            client.Send("GET", "/teacher/api/class?id=1", {{"Cookie", cookies_[0]}}, "");
        if (page) {
            firstCode_ = json::parse(page->body)["data"]["Class"]["Code"];
        }
    }
    ~LoadedClassroom() {
        server_->Stop();
        serving_.join();
        server_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    int port() const { return port_; }
    const std::string& firstCode() const { return firstCode_; }
    // Class ids run from 1; class c belongs to teacher (c - 1) % kTeachers.
    const std::string& CookieOf(int classId) const { return cookies_[(classId - 1) % kTeachers]; }

private:
    static void Seed(const std::string& database) {
        ClassDatabase store(ClassDatabasePath(database));
        std::string hash = HashPassword(kPassword);
        std::vector<int64_t> teachers;
        for (int t = 0; t < kTeachers; ++t) {
            store.AddTeacher("Teacher " + std::to_string(t), hash, 1'700'000'000);
            teachers.push_back(store.TeacherNamed("Teacher " + std::to_string(t))->id);
        }
        static const char* operations[] = {"add", "minus", "multiply", "divide"};
        uint64_t player = 1;
        for (int c = 0; c < kClasses; ++c) {
            int64_t teacher = teachers[c % kTeachers];
            std::optional<ClassRecord> made =
                store.AddClass(teacher, "Class " + std::to_string(c), NewJoinCode(), 1'700'000'000);
            while (!made) {
                made = store.AddClass(teacher, "Class " + std::to_string(c), NewJoinCode(),
                                      1'700'000'000);
            }
            for (int k = 0; k < kChildren; ++k, ++player) {
                store.Join(made->id, player, "Child " + std::to_string(k), 1'700'000'000);
                ResultBatch batch;
                batch.id = "seed";
                batch.received = 1'700'000'000 + k;
                batch.experience = 100 * k;
                batch.highScore = 7 * k;
                for (int s = 0; s < kSets; ++s) {
                    batch.sets.push_back(SetProgressRecord{
                        player,
                        std::string(operations[s % 4]) + "/easy-set" + std::to_string(s / 4 + 1),
                        100 + s, 100 + s, 1'700'000'000 + s});
                }
                for (int q = 0; q < kQuestions; ++q) {
                    batch.questions.push_back(QuestionRecord{player, "add/easy-set1",
                                                             std::to_string(q) + " + " +
                                                                 std::to_string(k % 7) + " = " +
                                                                 std::to_string(q + k % 7),
                                                             1, q % 3, q % 5 == 0, false});
                }
                store.ApplyResults(made->id, player, batch);
            }
        }
    }

    std::filesystem::path folder_;
    std::unique_ptr<LeaderboardServer> server_;
    std::thread serving_;
    int port_ = -1;
    std::vector<std::string> cookies_;
    std::string firstCode_;
};

LoadedClassroom& Classroom() {
    static LoadedClassroom classroom;
    return classroom;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_ClassPage(benchmark::State& state) {
    LoadedClassroom& classroom = Classroom();
    for (auto _ : state) {
        std::vector<std::vector<double>> latencies(kConnections);
        std::vector<int> failures(kConnections, 0);
        std::vector<size_t> sizes(kConnections, 0);
        double cpuBefore = CpuSeconds();
        auto start = Clock::now();
        std::vector<std::thread> clients;
        for (int i = 0; i < kConnections; ++i) {
            clients.emplace_back([&, i] {
                HttpClient client(classroom.port());
                std::mt19937 random(1234 + i);
                std::uniform_int_distribution<int> pick(1, kClasses);
                while (Clock::now() - start < kRun) {
                    int classId = pick(random);
                    auto asked = Clock::now();
                    std::optional<RawAnswer> answer =
                        client.Send("GET", "/teacher/api/class?id=" + std::to_string(classId),
                                    {{"Cookie", classroom.CookieOf(classId)}}, "");
                    double ms =
                        std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
                    if (!answer || answer->status != 200) {
                        ++failures[i];
                        continue;
                    }
                    sizes[i] = answer->body.size();
                    latencies[i].push_back(ms);
                }
            });
        }
        for (std::thread& client : clients) {
            client.join();
        }
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        bench::ReportLoad(state, latencies, failures, seconds, CpuSeconds() - cpuBefore,
                          "process_cpu_us");
        state.counters["page_bytes"] = double(sizes[0]);
    }
}
BENCHMARK(BM_ClassPage)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int kGameConnections = 16;
constexpr int kClassChildren = 30;
constexpr auto kAnswerEvery = std::chrono::seconds(3);
// The run is cut into slots of half a second, taken in pairs, one of each pair with the class
// and one without, in an order drawn for each pair.
constexpr auto kSlot = std::chrono::milliseconds(500);
constexpr int kPairs = 40;

std::string LoginTicket(HttpClient& client, const std::string& customId) {
    std::optional<RawAnswer> answer = client.Post(
        "/Client/LoginWithCustomID", {},
        json{{"TitleId", "ZALV1"}, {"CustomId", customId}, {"CreateAccount", true}}.dump());
    return answer ? json::parse(answer->body)["data"]["SessionTicket"].get<std::string>() : "";
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The game's own calls (a statistic update, then the board around the player, in turn) on 16
// connections, with and without a class of 30 children beside them, each child's game sending
// one question's result every 3 seconds (the batch a solve makes: its set, its question, the
// totals), spread over the period. The two take turns in half-second slots, paired, each pair
// in a drawn order, so that both meet the machine's other work alike: a child's answer whose
// time falls in a slot without the class is not sent, so the class's rate in its own slots is
// the full one. Each game call counts for the slot it started in. Reported: the game calls'
// p50 and p99 in the slots without and with the class, and p99_ratio (the goal: at most 1.1).
void BM_GameCallsBesideClassResults(benchmark::State& state) {
    LoadedClassroom& classroom = Classroom();
    std::vector<HttpClient> games;
    games.reserve(kGameConnections);
    std::vector<HeaderList> gameAuth;
    for (int i = 0; i < kGameConnections; ++i) {
        games.emplace_back(classroom.port());
        gameAuth.push_back(
            {{"X-Authorization", LoginTicket(games.back(), "game-" + std::to_string(i))}});
    }
    std::vector<HttpClient> pupils;
    pupils.reserve(kClassChildren);
    std::vector<HeaderList> pupilAuth;
    for (int k = 0; k < kClassChildren; ++k) {
        pupils.emplace_back(classroom.port());
        pupilAuth.push_back(
            {{"X-Authorization", LoginTicket(pupils.back(), "pupil-" + std::to_string(k))}});
        pupils.back().Post(
            "/class/join", pupilAuth.back(),
            json{{"Code", classroom.firstCode()}, {"Name", "Pupil " + std::to_string(k)}}.dump());
    }
    // Whether slot i has the class.
    std::vector<bool> withClass;
    std::mt19937 draw(29);
    for (int pair = 0; pair < kPairs; ++pair) {
        const bool first = draw() % 2 == 0;
        withClass.push_back(first);
        withClass.push_back(!first);
    }
    const auto length = kSlot * withClass.size();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto slotOf = [&](Clock::time_point at) {
            return std::min(withClass.size() - 1, size_t((at - start) / kSlot));
        };
        // Per connection: latencies without and with the class.
        std::vector<std::array<std::vector<double>, 2>> latencies(kGameConnections);
        std::atomic<int> sent{0};
        std::atomic<int> refused{0};
        std::vector<std::thread> threads;
        for (int i = 0; i < kGameConnections; ++i) {
            threads.emplace_back([&, i] {
                for (int n = 0; Clock::now() - start < length; ++n) {
                    const bool update = n % 2 == 0;
                    json body =
                        update ? json{{"Statistics",
                                       {{{"StatisticName", "ExperienceTotalScore"}, {"Value", 1}}}}}
                               : json{{"StatisticName", "ExperienceTotalScore"},
                                      {"MaxResultsCount", 5}};
                    const auto asked = Clock::now();
                    std::optional<RawAnswer> answer =
                        games[i].Post(update ? "/Client/UpdatePlayerStatistics"
                                             : "/Client/GetLeaderboardAroundPlayer",
                                      gameAuth[i], body.dump());
                    if (answer && answer->status == 200) {
                        latencies[i][withClass[slotOf(asked)] ? 1 : 0].push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - asked)
                                .count());
                    }
                }
            });
        }
        for (int k = 0; k < kClassChildren; ++k) {
            threads.emplace_back([&, k] {
                auto next = start + kAnswerEvery * k / kClassChildren;
                for (int n = 0; next - start < length; ++n, next += kAnswerEvery) {
                    if (!withClass[slotOf(next)]) {
                        continue;
                    }
                    std::this_thread::sleep_until(next);
                    json body = {{"BatchId", "p" + std::to_string(k) + "-" + std::to_string(n) +
                                                 "-" + std::to_string(state.iterations())},
                                 {"Experience", 100 + n},
                                 {"HighScore", 40},
                                 {"Sets",
                                  {{{"Set", "add/easy-set1"},
                                    {"Solved", n},
                                    {"QuestionIndex", n},
                                    {"LastActive", 1'700'000'000 + n}}}},
                                 {"Questions",
                                  {{{"Set", "add/easy-set1"},
                                    {"Line", std::to_string(n % 50) +
                                                 " + 5 = " + std::to_string(n % 50 + 5)},
                                    {"WrongTries", n % 3},
                                    {"Help", n % 7 == 0},
                                    {"Steps", n % 5 == 0}}}}};
                    std::optional<RawAnswer> answer =
                        pupils[k].Post("/class/results", pupilAuth[k], body.dump());
                    ++(answer && answer->status == 200 ? sent : refused);
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        std::array<std::vector<double>, 2> pooled;
        for (const auto& each : latencies) {
            for (int mode = 0; mode < 2; ++mode) {
                pooled[mode].insert(pooled[mode].end(), each[mode].begin(), each[mode].end());
            }
        }
        const double p99Without = Percentile(pooled[0], 0.99);
        const double p99With = Percentile(pooled[1], 0.99);
        state.counters["calls_without"] = double(pooled[0].size());
        state.counters["calls_with"] = double(pooled[1].size());
        state.counters["p50_without_ms"] = Percentile(pooled[0], 0.5);
        state.counters["p50_with_ms"] = Percentile(pooled[1], 0.5);
        state.counters["p99_without_ms"] = p99Without;
        state.counters["p99_with_ms"] = p99With;
        state.counters["p99_ratio"] = p99Without > 0 ? p99With / p99Without : 0.0;
        state.counters["class_results"] = sent.load();
        state.counters["class_failed"] = refused.load();
    }
}
BENCHMARK(BM_GameCallsBesideClassResults)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
