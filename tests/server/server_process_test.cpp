// The zalvoria-server program itself, started as a child process: what it prints, how it
// stops on a signal, and that a SIGKILL in the middle of writes loses no acknowledged write.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "raw_connection.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using testing::json;
using testing::Reply;
using testing::Session;
using testing::TestServer;

const char* const kExperience = "ExperienceTotalScore";
const char* const kLastRound = "LastRound";

// The built zalvoria-server on a free loopback port over `database`, without rate limits.
class ServerProcess {
public:
    // `store`, when given, is a --store URL used in place of the database.
    explicit ServerProcess(const std::filesystem::path& database, const std::string& store = "") {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        std::vector<std::string> args = {ZALVORIA_SERVER_BINARY,
                                         "--port",
                                         "0",
                                         "--db",
                                         database.string(),
                                         "--player-limit",
                                         "0",
                                         "--address-limit",
                                         "0",
                                         "--account-limit",
                                         "0",
                                         "--statistic",
                                         std::string(kLastRound) + "=Last"};
        if (!store.empty()) {
            args.insert(args.end(), {"--store", store});
        }
        pid_ = testing::Spawn(args, out[1]);
        close(out[1]);
        output_ = out[0];
        if (pid_ < 0) {
            throw std::runtime_error("cannot start " + args[0]);
        }
        // The first line comes once the server takes calls; reading it blocks until then.
        char c;
        while (read(output_, &c, 1) == 1 && c != '\n') {
            firstLine_.push_back(c);
        }
        const std::string expected = "listening on 127.0.0.1:";
        if (firstLine_.rfind(expected, 0) == 0 && firstLine_.size() > expected.size() &&
            firstLine_.find_first_not_of("0123456789", expected.size()) == std::string::npos) {
            port_ = std::stoi(firstLine_.substr(expected.size()));
        }
    }
    ~ServerProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(output_);
    }

    int port() const { return port_; }
    const std::string& firstLine() const { return firstLine_; }

    // Sends `signal` and waits for the program to end; its wait status.
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    testing::HttpClient Client() const { return testing::HttpClient(port_); }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = -1;
    std::string firstLine_;
};

// The answer's body; an empty object when there was none (the server is gone).
json Post(testing::HttpClient& client, const std::string& call, const json& body,
          const std::string& ticket = "") {
    testing::HeaderList headers;
    if (!ticket.empty()) {
        headers.emplace_back("X-Authorization", ticket);
    }
    std::optional<testing::RawAnswer> result = client.Post("/Client/" + call, headers, body.dump());
    json answer = result ? json::parse(result->body, nullptr, false) : json();
    return answer.is_object() ? answer : json::object();
}

// The program's resident memory in KiB, from /proc; 0 when it cannot be read.
long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

json LoginBody(const std::string& customId, bool createAccount) {
    return {{"TitleId", "ZALV1"}, {"CustomId", customId}, {"CreateAccount", createAccount}};
}

json OneStatistic(const std::string& name, int value) {
    return {{"Statistics", {{{"StatisticName", name}, {"Value", value}}}}};
}

// An update carrying `updateId`; its answer's body as Post gives it.
json PostWithId(testing::HttpClient& client, const json& body, const std::string& ticket,
                const std::string& updateId) {
    std::optional<testing::RawAnswer> result =
        client.Post("/Client/UpdatePlayerStatistics",
                    {{"X-Authorization", ticket}, {"X-Zalvoria-Update-Id", updateId}}, body.dump());
    json answer = result ? json::parse(result->body, nullptr, false) : json();
    return answer.is_object() ? answer : json::object();
}

TEST(ServerProcess, SaysWhereItListensAndStopsCleanlyOnSigintAndSigterm) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        testing::TempFolder folder;
        auto database = folder.path() / "board.sqlite";
        {
            ServerProcess server(database);
            ASSERT_GT(server.port(), 0) << "first line: " << server.firstLine();
            testing::HttpClient client = server.Client();
            json login = Post(client, "LoginWithCustomID", LoginBody("p", true));
            ASSERT_EQ(login.value("code", 0), 200);
            std::string ticket = login["data"]["SessionTicket"];
            ASSERT_EQ(Post(client, "UpdatePlayerStatistics", OneStatistic(kExperience, 7), ticket)
                          .value("code", 0),
                      200);
            // A client still holding its keep-alive connection would hold the stop up until
            // that connection times out.
            client.Close();
            int status = server.Stop(signal);
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
        }
        TestServer restarted(testing::TestOptions(), database);
        Session again = restarted.Login("p", false);
        EXPECT_EQ(restarted.Around(again, kExperience, 1).data()["Leaderboard"][0]["StatValue"], 7);
    }
}

// The kill test runs over each store; over Redis (which syncs every write) it is the server,
// not Redis, that is killed.
class ServerKill : public testing::BothStores {};

// Writers count what the server acknowledged; the server is killed while they are busy; a
// restarted server must hold every acknowledged write (and at most the one in flight more).
// The experience goes in updates with ids, as the game sends it: each writer sends its update
// in flight at the kill again, with the same id, to the restarted server, after which the board
// holds exactly the experience sent, whether the first send was applied or not.
TEST_P(ServerKill, ASigkillDuringWritesLosesNoAcknowledgedWrite) {
    constexpr int kWriters = 6;
    constexpr int kMostCallsEach = 3000;
    constexpr int kAcknowledgedBeforeKill = 300;
    testing::TempFolder folder;
    auto database = folder.path() / "board.sqlite";

    struct Writer {
        std::string customId;
        std::string ticket;
        int experienceAcknowledged = 0;
        // The id of the experience update sent last and not answered, if any.
        std::string experienceInFlight;
        int lastRoundAcknowledged = 0;
        std::vector<std::string> accountsAcknowledged;
    };
    std::vector<Writer> writers(kWriters);
    ServerOptions restartOptions = testing::TestOptionsKeeping(kLastRound);
    if (GetParam() == testing::StoreKind::Redis) {
        restartOptions.store = testing::TestRedis::Get()->Url(database.string());
    }
    {
        ServerProcess server(database, restartOptions.store);
        ASSERT_GT(server.port(), 0) << "first line: " << server.firstLine();
        std::mutex mutex;
        std::condition_variable progressed;
        int acknowledged = 0;
        int loginsAnswered = 0;  // each writer's first login, so none is still to come at the kill
        auto acknowledge = [&] {
            std::lock_guard lock(mutex);
            ++acknowledged;
            progressed.notify_all();
        };
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w) {
            writers[w].customId = "writer-" + std::to_string(w);
            threads.emplace_back([&, w] {
                Writer& writer = writers[w];
                testing::HttpClient client = server.Client();
                json login = Post(client, "LoginWithCustomID", LoginBody(writer.customId, true));
                const bool loggedIn = login.value("code", 0) == 200;
                if (loggedIn) {
                    writer.ticket = login["data"]["SessionTicket"];
                }
                {
                    std::lock_guard lock(mutex);
                    ++loginsAnswered;
                    progressed.notify_all();
                }
                if (!loggedIn) {
                    return;
                }
                const std::string ticket = writer.ticket;
                // Each round: a sum, a last value, and every third round a new account.
                for (int round = 1; round <= kMostCallsEach; ++round) {
                    writer.experienceInFlight = writer.customId + "-" + std::to_string(round);
                    if (PostWithId(client, OneStatistic(kExperience, 1), ticket,
                                   writer.experienceInFlight)
                            .value("code", 0) != 200) {
                        return;
                    }
                    writer.experienceInFlight.clear();
                    writer.experienceAcknowledged = round;
                    acknowledge();
                    if (Post(client, "UpdatePlayerStatistics", OneStatistic(kLastRound, round),
                             ticket)
                            .value("code", 0) != 200) {
                        return;
                    }
                    writer.lastRoundAcknowledged = round;
                    acknowledge();
                    if (round % 3 == 0) {
                        std::string account = writer.customId + "-" + std::to_string(round);
                        if (Post(client, "LoginWithCustomID", LoginBody(account, true))
                                .value("code", 0) != 200) {
                            return;
                        }
                        writer.accountsAcknowledged.push_back(account);
                        acknowledge();
                    }
                }
            });
        }
        {
            std::unique_lock lock(mutex);
            progressed.wait(lock, [&] {
                return loginsAnswered == kWriters && acknowledged >= kAcknowledgedBeforeKill;
            });
        }
        int status = server.Stop(SIGKILL);
        EXPECT_TRUE(WIFSIGNALED(status));
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    TestServer restarted(restartOptions, database);
    for (Writer& writer : writers) {
        SCOPED_TRACE(writer.customId);
        ASSERT_FALSE(writer.ticket.empty()) << "its first login was refused before the kill";
        if (!writer.experienceInFlight.empty()) {
            testing::HttpClient client = restarted.Client();
            ASSERT_EQ(PostWithId(client, OneStatistic(kExperience, 1), writer.ticket,
                                 writer.experienceInFlight)
                          .value("code", 0),
                      200);
            ++writer.experienceAcknowledged;
        }
        Session session = restarted.Login(writer.customId, false);
        EXPECT_EQ(restarted.ValueOf(session, kExperience), writer.experienceAcknowledged);
        json lastRound = restarted.Around(session, kLastRound, 1).data()["Leaderboard"];
        int round = lastRound.empty() ? 0 : lastRound[0]["StatValue"].get<int>();
        EXPECT_GE(round, writer.lastRoundAcknowledged);
        EXPECT_LE(round, writer.lastRoundAcknowledged + 1);
        for (const std::string& account : writer.accountsAcknowledged) {
            Reply found = restarted.Call("LoginWithCustomID", LoginBody(account, false));
            EXPECT_EQ(found.code(), 200) << account;
        }
    }
}

ZALVORIA_BOTH_STORES(ServerKill);

// Eight connections at a time pour header lines into the server, round after round. Each is cut
// off at the header limit; the program's memory stays near where it started.
TEST(ServerProcess, HeaderFloodsAreCutOffAndMemoryStaysBounded) {
    testing::TempFolder folder;
    ServerProcess server(folder.path() / "board.sqlite");
    ASSERT_GT(server.port(), 0) << "first line: " << server.firstLine();
    testing::HttpClient client = server.Client();
    ASSERT_EQ(Post(client, "LoginWithCustomID", LoginBody("before", true)).value("code", 0), 200);
    long before = ResidentKib(server.pid());
    ASSERT_GT(before, 0);

    std::string flood;
    for (int line = 0; line < 20000; ++line) {
        flood += "X-Flood-" + std::to_string(line) + ": y\r\n";
    }
    for (int round = 0; round < 5; ++round) {
        std::vector<std::thread> senders;
        for (int c = 0; c < 8; ++c) {
            senders.emplace_back([&, c] {
                testing::RawConnection connection(server.port(),
                                                  ("127.0.0." + std::to_string(2 + c)).c_str());
                connection.Send("POST /Client/GetLeaderboard HTTP/1.1\r\nHost: x\r\n");
                // The server stops taking bytes once it has refused the request.
                for (int i = 0; i < 100 && connection.Send(flood); ++i) {
                }
                connection.ClosedByServer();
            });
        }
        for (std::thread& sender : senders) {
            sender.join();
        }
    }
    long after = ResidentKib(server.pid());
    EXPECT_LT(after, before + 32 * 1024) << "resident KiB before " << before << ", after " << after;
    EXPECT_EQ(Post(client, "LoginWithCustomID", LoginBody("after", true)).value("code", 0), 200);
}

}  // namespace
}  // namespace zalvoria
