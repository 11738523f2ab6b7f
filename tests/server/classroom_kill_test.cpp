// The built zalvoria-server killed (SIGKILL) while children's games send results: a restarted
// server holds every result it acknowledged, each once.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "test_server.h"

namespace zalvoria::testing {
namespace {

class ClassroomKill : public BothStores {};

// The same flags go to the teacher command and to the server, so both work on one store. The value
// must stay at index 1: the Redis restart at the end of the test takes its URL from there.
std::vector<std::string> StoreFlags(const std::filesystem::path& database) {
    if (CurrentStore() == StoreKind::Redis) {
        return {"--store", TestRedis::Get()->Url(database.string())};
    }
    return {"--db", database.string()};
}

// Runs `args` and gives its standard output.
std::string Output(std::vector<std::string> args) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return "";
    }
    pid_t pid = Spawn(std::move(args), out[1]);
    // The parent's copy of the write end must be closed before reading, or the read below would
    // never see the end of the output.
    close(out[1]);
    std::string text;
    char chunk[256];
    ssize_t got = 0;
    while ((got = read(out[0], chunk, sizeof chunk)) > 0) {
        text.append(chunk, static_cast<size_t>(got));
    }
    close(out[0]);
    // Reaped only after the pipe is drained; waiting first could block for ever on a child whose
    // output fills the pipe.
    waitpid(pid, nullptr, 0);
    return text;
}

// No answer, a body that is not JSON and a body that is no object all become an empty object.
// Callers can then read value("code", 0) without an exception, and a dead server simply looks like
// code 0.
json Call(HttpClient& client, const std::string& path, const json& body,
          const HeaderList& headers) {
    std::optional<RawAnswer> answer = client.Post(path, headers, body.dump());
    json parsed = answer ? json::parse(answer->body, nullptr, false) : json();
    return parsed.is_object() ? parsed : json::object();
}

TEST_P(ClassroomKill, ASigkillWhileResultsArriveLosesNoAcknowledgedOne) {
    constexpr int kChildren = 4;
    constexpr int kAcknowledgedBeforeKill = 120;
    TempFolder folder;
    auto database = folder.path() / "classroom.sqlite";
    std::vector<std::string> flags = StoreFlags(database);

    std::vector<std::string> add = {ZALVORIA_SERVER_BINARY, "teacher", "add", "Ms Rivera"};
    add.insert(add.end(), flags.begin(), flags.end());
    std::string added = Output(add);
    size_t at = added.find("password: ");
    ASSERT_NE(at, std::string::npos) << added;
    // "password: " is 10 characters long, and the password after it is 16.
    std::string password = added.substr(at + 10, 16);

    // Port 0 lets the system pick a free port, so the test has to learn the number from the line
    // the server prints.
    std::vector<std::string> args = {
        ZALVORIA_SERVER_BINARY, "--port", "0", "--player-limit", "0", "--address-limit", "0",
        "--account-limit",      "0"};
    args.insert(args.end(), flags.begin(), flags.end());
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    pid_t pid = Spawn(args, out[1]);
    close(out[1]);
    ASSERT_GT(pid, 0);
    std::string line;
    char c = 0;
    // One byte at a time, to stop exactly at the newline. A server that exits early ends the loop
    // too, and the check of the line's start below then fails.
    while (read(out[0], &c, 1) == 1 && c != '\n') {
        line.push_back(c);
    }
    close(out[0]);
    size_t colon = line.rfind(':');
    ASSERT_EQ(line.rfind("listening on ", 0), 0u) << line;
    // The port stands after the last colon, so colons within the address do no harm.
    int port = std::stoi(line.substr(colon + 1));

    HttpClient teacher(port);
    // Posted directly and not through Call, which would drop the Set-Cookie header needed here.
    std::optional<RawAnswer> loginAnswer = teacher.Post(
        "/teacher/api/login", {}, json{{"Name", "Ms Rivera"}, {"Password", password}}.dump());
    ASSERT_TRUE(loginAnswer && loginAnswer->status == 200);
    std::string cookie = loginAnswer->Header("Set-Cookie");
    // Only the name=value part goes back to the server; the attributes after the first semicolon
    // are for the browser.
    cookie = cookie.substr(0, cookie.find(';'));
    std::string csrf = json::parse(loginAnswer->body)["data"]["Csrf"];
    json made = Call(teacher, "/teacher/api/classes", {{"Name", "4B"}},
                     {{"Cookie", cookie}, {"X-CSRF-Token", csrf}});
    ASSERT_EQ(made.value("code", 0), 200) << made.dump();
    std::string code = made["data"]["Code"];
    int64_t classId = made["data"]["Id"];

    // `acknowledged` is shared and guarded by the mutex. `ticket` is written by the child's own
    // thread and read by the main thread only after the joins.
    struct Child {
        std::string ticket;
        int acknowledged = 0;
    };
    // Sized before the first thread starts and not resized afterwards, so each thread's element
    // stays where it is.
    std::vector<Child> children(kChildren);
    std::mutex mutex;
    std::condition_variable progressed;
    int acknowledged = 0;
    std::vector<std::thread> threads;
    for (int k = 0; k < kChildren; ++k) {
        // `k` is copied because the loop goes on changing it; everything else is used by reference
        // and must outlive the threads. No ASSERT may return from the test between here and the
        // joins, as destroying a joinable std::thread ends the process.
        threads.emplace_back([&, k] {
            HttpClient client(port);
            json session = Call(client, "/Client/LoginWithCustomID",
                                {{"TitleId", "ZALV1"},
                                 {"CustomId", "install-" + std::to_string(k)},
                                 {"CreateAccount", true}},
                                {});
            if (session.value("code", 0) != 200) {
                return;
            }
            children[k].ticket = session["data"]["SessionTicket"];
            HeaderList auth = {{"X-Authorization", children[k].ticket}};
            if (Call(client, "/class/join",
                     {{"Code", code}, {"Name", "Child " + std::to_string(k)}}, auth)
                    .value("code", 0) != 200) {
                return;
            }
            // The bound is far above what is needed: a thread normally ends when its call fails
            // after the kill. Experience equals the batch number, so the stored value later tells
            // which batch was the last one applied.
            for (int n = 1; n <= 5000; ++n) {
                json batch = {
                    {"BatchId", "batch-" + std::to_string(n)},
                    {"Experience", n},
                    {"Sets", {{{"Set", "add/easy-set1"}, {"Solved", n}, {"QuestionIndex", n}}}},
                    {"Questions",
                     {{{"Set", "add/easy-set1"},
                       {"Line", std::to_string(n) + " + 1 = " + std::to_string(n + 1)},
                       {"WrongTries", 1}}}}};
                // A batch counts as acknowledged only once its 200 has arrived. One that the
                // server stored without getting its answer out is therefore not counted here.
                if (Call(client, "/class/results", batch, auth).value("code", 0) != 200) {
                    return;
                }
                std::lock_guard lock(mutex);
                children[k].acknowledged = n;
                ++acknowledged;
                progressed.notify_all();
            }
        });
    }
    {
        std::unique_lock lock(mutex);
        // Every child has joined and sent some before the kill.
        progressed.wait(lock, [&] {
            return acknowledged >= kAcknowledgedBeforeKill &&
                   std::all_of(children.begin(), children.end(),
                               [](const Child& child) { return child.acknowledged >= 5; });
        });
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or close anything. The
    // waitpid makes sure the process is gone before the store is opened again.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (std::thread& thread : threads) {
        thread.join();
    }

    ServerOptions options = TestOptions();
    if (GetParam() == StoreKind::Redis) {
        options.store = flags[1];
    }
    TestServer restarted(options, database);
    // The cookie was issued by the killed server, so this also shows that the teacher's login
    // outlived it.
    Reply page = restarted.Raw("/teacher/api/class?id=" + std::to_string(classId), "",
                               {{"Cookie", cookie}}, "application/json", "GET");
    ASSERT_EQ(page.code(), 200) << page.body.dump();
    const json& listed = page.data().at("Children");
    ASSERT_EQ(listed.size(), static_cast<size_t>(kChildren));
    int hardLines = 0;
    // All children send the same lines, since batch n holds "n + 1 = ..." for each of them, with
    // one wrong try. A batch applied twice would push WrongTries above Children.
    for (const json& line : page.data().at("Hard")) {
        // One wrong try per child who met the line, each counted once.
        EXPECT_EQ(line.at("WrongTries"), line.at("Children")) << line.dump();
        ++hardLines;
    }
    EXPECT_GT(hardLines, 0);
    for (int k = 0; k < kChildren; ++k) {
        const json& child = listed.at(k);
        SCOPED_TRACE(child.at("Name").get<std::string>());
        int kept = child.at("Experience");
        // The page may list the children in another order than they were started, so the index
        // comes from the name: "Child 2" without its first 6 characters is 2.
        int sent = children[std::stoi(child.at("Name").get<std::string>().substr(6))].acknowledged;
        EXPECT_GE(kept, sent);
        // Each child has at most one batch under way. With 31 acknowledged, batch 32 may have been
        // stored while its answer was lost, so 31 and 32 are both right and 33 is not.
        EXPECT_LE(kept, sent + 1);
        // The last acknowledged batch sent again is known.
        HeaderList auth = {
            {"X-Authorization",
             children[std::stoi(child.at("Name").get<std::string>().substr(6))].ticket}};
        // The body holds nothing but the id, so the refusal to apply it again rests on the id
        // alone.
        Reply again = restarted.Raw(
            "/class/results", json{{"BatchId", "batch-" + std::to_string(sent)}}.dump(), auth);
        EXPECT_EQ(again.data().at("Applied"), false);
    }
}

ZALVORIA_BOTH_STORES(ClassroomKill);

}  // namespace
}  // namespace zalvoria::testing
