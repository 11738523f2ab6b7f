/*
 * Runs the HTTP client against a real leaderboard server process and checks what its handlers are
 * given. The fixture's helpers share one path: issue a call whose handlers write into an Outcome,
 * wait for the wire, deliver the replies on the test's thread, and return the Outcome for the test
 * to examine. Accounts, names and scores live in the server, so several clients in one test see
 * each other's writes, while the login belongs to the single client. The later tests leave the
 * helpers where they need several calls in flight, a throwing handler, a service that cannot be
 * reached or a client dropped in the middle of a call.
 */
#include "platform/backend/http_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/made_class.h"
#include "backend/server_process.h"
#include "platform/services/frame_wake.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::LeaderboardServerProcess;
using testing::TempFolder;

// What the handlers of one call were given.
struct Outcome {
    // Empty until the success handler runs, so a set value proves that the login was answered and
    // not refused.
    std::optional<LoginResult> login;
    std::optional<std::string> name;
    std::optional<std::vector<LeaderboardEntry>> page;
    // Two layers: the outer optional is empty when no answer came, the inner one when the answer
    // says the player is in no class. A test has to check the outer before it reads the inner.
    std::optional<std::optional<std::string>> classStatus;
    // Set by the calls whose success handler takes no argument, such as sending a statistic or
    // leaving a class.
    bool done = false;
    std::optional<BackendError> error;
};

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and server
// process and sees no accounts or scores from another.
class HttpBackendTest : public ::testing::Test {
protected:
    // Declared before the server because the database lies inside it: members are destroyed in
    // reverse order, so the server object goes first and the folder after it.
    TempFolder folder;
    LeaderboardServerProcess server{folder.path / "board.sqlite"};

    // An empty url means the fixture's own server. Each call gives a separate client with no
    // login, which is how a test plays several installs.
    std::unique_ptr<HttpBackend> Client(std::string url = "") {
        HttpBackendSettings settings;
        settings.baseUrl = url.empty() ? server.url() : url;
        settings.totalTimeout = 5s;
        return std::make_unique<HttpBackend>(settings);
    }

    // Waits for the wire, then hands the replies out as the frame loop would.
    static void Settle(HttpBackend& client) {
        // A failed ASSERT returns from this function only, not from the test. After ten seconds
        // without the replies Deliver is skipped, and the caller goes on with an Outcome that has
        // nothing set.
        ASSERT_TRUE(client.AwaitReplies(10s));
        client.Deliver();
    }

    // The handler keeps a reference, so the Outcome must outlive the delivery. The call helpers
    // meet this by settling before they return their local one.
    static BackendClient::ErrorHandler Into(Outcome& o) {
        return [&o](const BackendError& e) { o.error = e; };
    }

    // The pattern of the helpers below: the handlers fill the local Outcome during Settle, so by
    // the return it holds either the result or the error.
    Outcome Login(HttpBackend& client, const std::string& customId, bool create = true) {
        Outcome o;
        client.LoginWithCustomId(
            customId, create, [&o](const LoginResult& r) { o.login = r; }, Into(o));
        Settle(client);
        return o;
    }
    // Records the name the service sent back rather than the one asked for.
    Outcome Rename(HttpBackend& client, const std::string& name) {
        Outcome o;
        client.UpdateDisplayName(
            name, [&o](const std::string& n) { o.name = n; }, Into(o));
        Settle(client);
        return o;
    }
    Outcome Send(HttpBackend& client, const std::string& statistic, int value) {
        Outcome o;
        client.UpdateStatistic(
            statistic, value, [&o] { o.done = true; }, Into(o));
        Settle(client);
        return o;
    }
    Outcome Page(HttpBackend& client, const std::string& statistic, int start, int count) {
        Outcome o;
        client.GetLeaderboard(
            statistic, start, count, [&o](const auto& rows) { o.page = rows; }, Into(o));
        Settle(client);
        return o;
    }
    Outcome Join(HttpBackend& client, const std::string& code, const std::string& name) {
        Outcome o;
        client.JoinClass(
            code, name, [&o](const std::string& n) { o.name = n; }, Into(o));
        Settle(client);
        return o;
    }
    // Stores the inner optional as it comes, so an answer of "no class" still sets the outer one.
    Outcome Status(HttpBackend& client) {
        Outcome o;
        client.GetClassStatus([&o](const std::optional<std::string>& n) { o.classStatus = n; },
                              Into(o));
        Settle(client);
        return o;
    }
    Outcome Leave(HttpBackend& client) {
        Outcome o;
        client.LeaveClass([&o] { o.done = true; }, Into(o));
        Settle(client);
        return o;
    }
    // Writes into the running server's class file directly, since the client under test has no
    // call that creates a class.
    void MakeClass(const std::string& name, const std::string& code) {
        testing::MakeClass(folder.path / "board.sqlite.classes", name, code);
    }
    Outcome Around(HttpBackend& client, const std::string& statistic, int count) {
        Outcome o;
        client.GetLeaderboardAroundPlayer(
            statistic, count, [&o](const auto& rows) { o.page = rows; }, Into(o));
        Settle(client);
        return o;
    }
};

// The second client shares nothing with the first but the custom id, so the same player id and
// name can only have come from the server.
TEST_F(HttpBackendTest, TheFirstLoginCreatesTheAccountAndTheNextFindsIt) {
    auto first = Client();
    EXPECT_FALSE(first->IsLoggedIn());
    const Outcome created = Login(*first, "install-a");
    ASSERT_TRUE(created.login) << created.error->report;
    EXPECT_TRUE(first->IsLoggedIn());
    EXPECT_TRUE(created.login->newlyCreated);
    EXPECT_EQ(created.login->playerId.size(), 16u);
    EXPECT_FALSE(created.login->displayName);

    ASSERT_TRUE(Rename(*first, "Ayu").name);

    auto later = Client();
    const Outcome found = Login(*later, "install-a");
    ASSERT_TRUE(found.login);
    EXPECT_FALSE(found.login->newlyCreated);
    EXPECT_EQ(found.login->playerId, created.login->playerId);
    EXPECT_TRUE(found.login->hasProfile);
    EXPECT_EQ(found.login->displayName, "Ayu");

    // With create false an unknown id has to be refused instead of making an account. The
    // temporary client lives until the end of the whole statement, so its call is settled before
    // it goes.
    const Outcome unknown = Login(*Client(), "install-never-seen", false);
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->error, "AccountNotFound");
    EXPECT_EQ(unknown.error->kind, BackendError::Kind::final);
}

TEST_F(HttpBackendTest, CallsBeforeTheLoginThrowAtOnceAndSendNothing) {
    auto client = Client();
    bool ran = false;
    // A generic variadic lambda fits the signature of any handler, with or without arguments, so
    // one flag catches whichever might run.
    auto never = [&ran](const auto&...) { ran = true; };
    EXPECT_THROW(client->UpdateDisplayName("Ayu", never, never), NotLoggedInError);
    EXPECT_THROW(client->UpdateStatistic("ExperienceTotalScore", 3, never, never),
                 NotLoggedInError);
    EXPECT_THROW(client->GetLeaderboard("ExperienceTotalScore", 0, 10, never, never),
                 NotLoggedInError);
    EXPECT_THROW(client->GetLeaderboardAroundPlayer("ExperienceTotalScore", 5, never, never),
                 NotLoggedInError);
    EXPECT_THROW(client->JoinClass("ABCDEF", "Ayu", never, never), NotLoggedInError);
    EXPECT_THROW(client->GetClassStatus(never, never), NotLoggedInError);
    EXPECT_THROW(client->LeaveClass(never, never), NotLoggedInError);
    // A throw alone would not show that nothing was queued. Nothing pending, and a Deliver that
    // runs no handler, show it.
    EXPECT_FALSE(client->Pending());
    client->Deliver();
    EXPECT_FALSE(ran);
}

TEST_F(HttpBackendTest, AChildJoinsAClassByItsCodeSendsResultsOnceAndLeavesIt) {
    MakeClass("Class 3B", "KMNPQR");
    auto client = Client();
    ASSERT_TRUE(Login(*client, "install-class").login);

    const Outcome before = Status(*client);
    ASSERT_TRUE(before.classStatus) << before.error->report;
    // The outer optional was asserted above; this looks at the inner one, which is empty before
    // the join.
    EXPECT_FALSE(*before.classStatus);

    const Outcome unknown = Join(*client, "ZZZZZZ", "Ayu");
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->kind, BackendError::Kind::final);
    EXPECT_EQ(unknown.error->error, "InvalidParams");

    const Outcome joined = Join(*client, "KMNPQR", "Ayu");
    ASSERT_TRUE(joined.name) << joined.error->report;
    EXPECT_EQ(*joined.name, "Class 3B");
    const Outcome in = Status(*client);
    ASSERT_TRUE(in.classStatus);
    EXPECT_EQ(*in.classStatus, "Class 3B");

    ClassResults batch;
    // The id stays the same through both sends below and is what marks the second as a repeat.
    batch.batchId = "0123456789abcdef0123456789abcdef";
    batch.experience = 40;
    batch.sets = {{"add-easy-1", 3, 3, 1700000000}};
    batch.questions = {{"add-easy-1", "2 + 3", 2, false, true}};
    std::vector<bool> applied;
    for (int send = 0; send < 2; ++send) {
        Outcome o;
        // The handler's bool tells whether this send was applied. A repeat still succeeds, with
        // false, so a client that lost the first answer can send again.
        client->SendClassResults(
            batch, [&applied](bool now) { applied.push_back(now); }, Into(o));
        Settle(*client);
        ASSERT_FALSE(o.error) << o.error->report;
    }
    EXPECT_EQ(applied, (std::vector<bool>{true, false})) << "a resent batch is applied once";

    EXPECT_TRUE(Leave(*client).done);
    // The same batch once more, now from outside the class: membership is refused with an error,
    // not answered as a repeat.
    Outcome outside;
    client->SendClassResults(
        batch, [](bool) {}, Into(outside));
    Settle(*client);
    ASSERT_TRUE(outside.error);
    EXPECT_EQ(outside.error->error, "NotInClass");
    const Outcome after = Status(*client);
    ASSERT_TRUE(after.classStatus);
    EXPECT_FALSE(*after.classStatus);
}

TEST_F(HttpBackendTest, StatisticsReachTheBoardsPagesAndTheRowsAroundAPlayer) {
    std::vector<std::unique_ptr<HttpBackend>> players;
    std::vector<std::string> ids;
    // Twelve players make one full page of ten and a second page of two.
    for (int i = 0; i < 12; ++i) {
        players.push_back(Client());
        const Outcome in = Login(*players.back(), "player-" + std::to_string(i));
        ASSERT_TRUE(in.login);
        ids.push_back(in.login->playerId);
        ASSERT_TRUE(Rename(*players.back(), "Kid " + std::to_string(i)).name);
        // Player i scores 100 + i: player 11 leads.
        ASSERT_TRUE(Send(*players.back(), "CompetitionHighScore", 100 + i).done);
    }
    // Experience adds up; the high score keeps the best.
    ASSERT_TRUE(Send(*players[0], "ExperienceTotalScore", 5).done);
    ASSERT_TRUE(Send(*players[0], "ExperienceTotalScore", 7).done);
    // Player 0 already has 100, so 50 must change nothing; the last row of the second page checks
    // this.
    ASSERT_TRUE(Send(*players[0], "CompetitionHighScore", 50).done);

    const Outcome top = Page(*players[0], "CompetitionHighScore", 0, 10);
    ASSERT_TRUE(top.page);
    ASSERT_EQ(top.page->size(), 10u);
    EXPECT_EQ((*top.page)[0].playerId, ids[11]);
    EXPECT_EQ((*top.page)[0].displayName, "Kid 11");
    EXPECT_EQ((*top.page)[0].value, 111);
    // Positions count from zero, so the tenth row has position 9.
    EXPECT_EQ((*top.page)[9].position, 9);
    const Outcome rest = Page(*players[0], "CompetitionHighScore", 10, 10);
    ASSERT_TRUE(rest.page);
    ASSERT_EQ(rest.page->size(), 2u);
    EXPECT_EQ((*rest.page)[1].playerId, ids[0]);
    EXPECT_EQ((*rest.page)[1].value, 100);
    EXPECT_EQ((*rest.page)[1].position, 11);

    // Player 5 has 105 and players 6 to 11 are ahead, which gives position 6. Five rows centred on
    // it are positions 4 to 8, with the player at index 2.
    const Outcome around = Around(*players[5], "CompetitionHighScore", 5);
    ASSERT_TRUE(around.page);
    ASSERT_EQ(around.page->size(), 5u);
    EXPECT_EQ((*around.page)[2].playerId, ids[5]);
    EXPECT_EQ((*around.page)[2].position, 6);
    const Outcome own = Around(*players[5], "CompetitionHighScore", 1);
    ASSERT_TRUE(own.page);
    ASSERT_EQ(own.page->size(), 1u);
    EXPECT_EQ((*own.page)[0].position, 6);

    const Outcome experience = Page(*players[3], "ExperienceTotalScore", 0, 10);
    ASSERT_TRUE(experience.page);
    // Only player 0 sent experience, so the board has one row, worth 5 + 7 = 12.
    ASSERT_EQ(experience.page->size(), 1u);
    EXPECT_EQ((*experience.page)[0].value, 12);
}

TEST_F(HttpBackendTest, RefusalsComeWithTheServiceErrorAndAReadableReport) {
    auto taker = Client();
    ASSERT_TRUE(Login(*taker, "first").login);
    ASSERT_TRUE(Rename(*taker, "Sunny").name);
    auto other = Client();
    ASSERT_TRUE(Login(*other, "second").login);

    // Differs from the taken name only in the case of its first letter, so names must be compared
    // without regard to case.
    const Outcome taken = Rename(*other, "sunny");
    ASSERT_TRUE(taken.error);
    EXPECT_EQ(taken.error->error, "NameNotAvailable");
    EXPECT_EQ(taken.error->kind, BackendError::Kind::final);
    // The report has to carry the request id on a line of its own, hence the newline in the
    // search.
    EXPECT_NE(taken.error->report.find("\nRequestId: "), std::string::npos) << taken.error->report;

    const Outcome tooLong = Rename(*other, std::string(26, 'a'));
    ASSERT_TRUE(tooLong.error);
    EXPECT_EQ(tooLong.error->error, "InvalidParams");
    EXPECT_NE(tooLong.error->report.find("\nDisplayName: "), std::string::npos)
        << tooLong.error->report;

    const Outcome badPage = Page(*other, "CompetitionHighScore", -1, 10);
    ASSERT_TRUE(badPage.error);
    EXPECT_EQ(badPage.error->errorCode, 1000);
    // Still logged in after a refusal.
    EXPECT_TRUE(other->IsLoggedIn());
}

TEST_F(HttpBackendTest, ManyCallsAtOnceAllComeBackAndNoneWaitsForAnother) {
    auto client = Client();
    ASSERT_TRUE(Login(*client, "busy").login);
    // A plain int is enough because the handlers run inside Deliver, on this thread.
    int answered = 0;
    for (int i = 0; i < 40; ++i) {
        client->UpdateStatistic(
            "ExperienceTotalScore", 1, [&answered] { ++answered; },
            [](const BackendError& e) { ADD_FAILURE() << e.report; });
    }
    Settle(*client);
    EXPECT_EQ(answered, 40);
    EXPECT_FALSE(client->Pending());
    // Reads the total back from the server: forty sends of 1 must add up to 40, with none lost or
    // counted twice.
    const Outcome own = Around(*client, "ExperienceTotalScore", 1);
    ASSERT_TRUE(own.page);
    EXPECT_EQ((*own.page)[0].value, 40);
}

// Looks for the library among this process's memory mappings, as Linux lists them in /proc. If
// that file cannot be read the answer is false.
bool LibcurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libcurl") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A game that never reaches the leaderboard never carries libcurl and its TLS libraries.
TEST_F(HttpBackendTest, LibcurlIsLoadedAtTheFirstCallNotBefore) {
    // Mappings belong to the whole process, so once another test has made a call the "not before"
    // half can no longer be observed.
    if (LibcurlMapped()) {
        GTEST_SKIP() << "an earlier test of this process loaded libcurl";
    }
    auto client = Client();
    EXPECT_FALSE(LibcurlMapped());
    ASSERT_TRUE(Login(*client, "late").login);
    EXPECT_TRUE(LibcurlMapped());
}

// Without a libcurl to load (a broken install) the running service is as out of reach as an
// absent one, for every call the client is asked for.
TEST_F(HttpBackendTest, NoServiceASilentServiceAndNoLibcurlAreNetworkFaults) {
    struct Case {
        const char* what;
        std::string url;
        std::string library;
        // Compared as a prefix, so a case fixes how the report begins and leaves the rest open.
        const char* reportStart;
        BackendError::Reach reach;
    };
    testing::SilentPort silent;
    // The third case points at the fixture's running server, so only the library name can make it
    // fail.
    const Case cases[] = {
        {"refused", testing::RefusingUrl(), "libcurl.so.4", "Cannot reach the leaderboard service",
         BackendError::Reach::refused},
        {"silent", silent.url(), "libcurl.so.4", "The leaderboard service did not answer in time",
         BackendError::Reach::notAnswering},
        {"no libcurl", server.url(), "libcurl-absent.so.4",
         "Cannot reach the leaderboard service (libcurl cannot be loaded",
         BackendError::Reach::notAnswering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpBackendSettings settings;
        settings.baseUrl = c.url;
        settings.totalTimeout = 200ms;
        settings.curlLibrary = c.library;
        HttpBackend client(settings);
        // The second attempt uses the same client, so a failure must leave it able to take another
        // call and report the same fault again.
        for (int attempt = 0; attempt < 2; ++attempt) {
            Outcome o = Login(client, "lonely");
            ASSERT_TRUE(o.error);
            EXPECT_EQ(o.error->kind, BackendError::Kind::network);
            EXPECT_TRUE(o.error->Retryable());
            // rfind with position 0 can match only at the start, so a result of 0 means the report
            // begins with the expected text.
            EXPECT_EQ(o.error->report.rfind(c.reportStart, 0), 0u) << o.error->report;
            EXPECT_EQ(o.error->reach, c.reach);
            EXPECT_FALSE(client.IsLoggedIn());
        }
    }
}

// The frame loop's waker is a plain function: the count lives where it can reach it.
std::atomic<int> wakes{0};

TEST_F(HttpBackendTest, AThrowingHandlerStopsOnlyItselfAndTheWakeUpComesFromTheWorker) {
    // The counter is global and outlives a test, so a repeated run has to start it from zero.
    wakes = 0;
    SetFrameLoopWaker([] { ++wakes; });
    auto client = Client();
    ASSERT_TRUE(Login(*client, "thrower").login);
    EXPECT_GE(wakes.load(), 1);
    // Nothing on the wire keeps the frame loop awake; a reply ready for it does.
    int second = 0;
    // Queued ahead of the counting call, with both replies awaited before one Deliver, so the
    // exception is thrown during the delivery that must also run the other handler.
    client->UpdateStatistic("ExperienceTotalScore", 1,
                            [] { throw std::runtime_error("handler broke"); }, {});
    client->UpdateStatistic("ExperienceTotalScore", 1, [&second] { ++second; }, {});
    ASSERT_TRUE(client->AwaitReplies(10s));
    EXPECT_TRUE(client->Pending());
    // Taken before Deliver, so that a wake-up made while delivering cannot count. The 2 expected
    // below is one for the login and at least one more for the two updates.
    const int wokenBeforeDelivery = wakes.load();
    client->Deliver();
    // The waker is set outside the client, so it is taken out again here and does not go on
    // counting for later tests.
    SetFrameLoopWaker(nullptr);
    EXPECT_GE(wokenBeforeDelivery, 2);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(client->Pending());
}

TEST_F(HttpBackendTest, DroppingTheClientWithCallsOnTheWireDoesNotWaitForTheirTimeOuts) {
    testing::SilentPort silent;
    HttpBackendSettings settings;
    settings.baseUrl = silent.url();
    settings.totalTimeout = 60s;
    auto client = std::make_unique<HttpBackend>(settings);
    client->LoginWithCustomId("waiting", true, {}, {});
    // False after 50 ms shows that the login is still unanswered, so the reset below really drops
    // a client with a call in flight.
    EXPECT_FALSE(client->AwaitReplies(50ms));
    // The test would hang here for a minute if the worker waited for the wire.
    client.reset();
}

}  // namespace
}  // namespace zalvoria
