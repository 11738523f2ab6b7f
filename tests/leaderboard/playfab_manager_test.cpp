// The game's leaderboard client end to end: PlayfabManager and PlayerInfo in a boards scene,
// over the real HTTP client, against the built zalvoria-server on loopback.

#include "leaderboard/playfab_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "backend/fault_proxy.h"
#include "backend/fault_server.h"
#include "backend/server_process.h"
#include "leaderboard/leaderboard_test_support.h"
#include "leaderboard/player_info.h"
#include "leaderboard/statistic_outbox.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::GameRun;
using testing::LeaderboardServerProcess;
using testing::Rows;
using testing::TempFolder;

// Plays whole sessions of the game and checks the screen, the log, the preferences and the outbox
// against what the server really stored. Seed fills the boards with other players, and Run starts
// a game on the test's preferences file, so a second Run in one test acts as a restart of the
// game. Open builds the scene and starts the login when there is none; Settle lets the answers
// arrive, and results that depend on the server are read after it. Tests that restart the game end
// one run's scope before they begin the next.
constexpr const char* kHighScore = "CompetitionHighScore";
constexpr const char* kExperience = "ExperienceTotalScore";

class PlayfabManagerTest : public ::testing::Test {
protected:
    // Declared first because the two members below build their paths from it; being destroyed
    // last, it also outlives the server that keeps its board there.
    TempFolder folder;
    std::filesystem::path prefs = folder.path / "prefs.sqlite";
    // The fixture is built anew for each test, so each starts with empty boards.
    LeaderboardServerProcess server{folder.path / "board.sqlite"};

    // Other children already on the boards: "Kid 1" ... "Kid n", each with the values given.
    void Seed(int count, const std::function<int(int)>& highScore,
              const std::function<int(int)>& experience) {
        HttpBackendSettings settings;
        settings.baseUrl = server.url();
        for (int i = 1; i <= count; ++i) {
            // A client of its own with its own custom id gives each child a separate account.
            HttpBackend kid(settings);
            kid.LoginWithCustomId("kid-" + std::to_string(i), true, {}, {});
            // The login has to be back and delivered before the name and the scores are sent,
            // because those need it. A failed ASSERT here ends Seed but not the test that called
            // it.
            ASSERT_TRUE(kid.AwaitReplies(10s));
            kid.Deliver();
            ASSERT_TRUE(kid.IsLoggedIn());
            kid.UpdateDisplayName("Kid " + std::to_string(i), {}, {});
            // An empty function leaves the children off that board; passing nullptr for both seeds
            // names only.
            if (highScore) {
                kid.UpdateStatistic(kHighScore, highScore(i), {}, {});
            }
            if (experience) {
                kid.UpdateStatistic(kExperience, experience(i), {}, {});
            }
            ASSERT_TRUE(kid.AwaitReplies(10s));
            kid.Deliver();
        }
    }

    // A run of the game that is logged in, with `name` stored as the player's name.
    std::unique_ptr<GameRun> Run(const std::string& url = "") {
        // The run starts without a login: Open asks for it and Settle brings the answer. An empty
        // address means this test's own server.
        return std::make_unique<GameRun>(prefs, url.empty() ? server.url() : url);
    }
};

TEST_F(PlayfabManagerTest, TheFirstRunCreatesTheAccountAndTheNextRunFindsItWithItsName) {
    std::string id;
    {
        auto game = Run();
        game->Open();
        // Logged by Open itself, before an answer can have come.
        EXPECT_TRUE(game->Logged("Player not login. Call login function"));
        game->Settle();
        EXPECT_TRUE(game->Logged("Successful login/account create!"));
        id = game->manager().loggedInPlayfabId;
        EXPECT_EQ(id.size(), 16u);
        EXPECT_EQ(preferences().GetString("Playfab Id"), id);
        // A brand-new player has no profile: no name is made up for it yet, and no name was
        // ever asked for, so the first-time panel is open.
        EXPECT_FALSE(game->Logged("Updated display name!"));
        EXPECT_TRUE(game->Find("Leaderboard/Name Panel").activeSelf());
        game->info().goInputFieldName->SetText("Ayu");
        game->info().EnterUserName();
        game->Settle();
        EXPECT_TRUE(game->Logged("Updated display name!"));
        // A second scene of the same run does not log in again.
        game->Open();
        EXPECT_TRUE(game->Logged("Player already login"));
        EXPECT_EQ(game->manager().loggedInPlayfabId, id);
        game->Settle();
    }
    // The first run has ended with its block; what the new one knows comes from the preferences
    // file and the server.
    auto next = Run();
    next->Open();
    next->Settle();
    EXPECT_EQ(next->manager().loggedInPlayfabId, id);
    EXPECT_EQ(next->info().userName, "Ayu");
    EXPECT_FALSE(next->Find("Leaderboard/Name Panel").activeSelf());
}

TEST_F(PlayfabManagerTest, NamesReachTheServiceThroughTheDisplayNameRule) {
    struct Case {
        const char* typed;
        const char* pattern;
    };
    const Case cases[] = {
        {"Al", "Al  "},
        {"Sam", "Sam"},
        {"", "Player[0-9]{1,4}"},
        {" ", "Player[0-9]{1,4}"},
        {"\xE2\x80\x8B\xE2\x80\x8B", "Player[0-9]{1,4}"},
        {"\xE2\x80\x8BZoe\xE2\x80\x8B", "Zoe"},
        {" Bo", " Bo"},
    };
    auto game = Run();
    game->Open();
    game->Settle();
    // An account without a score has no row, so one point is sent to make the name readable on the
    // board.
    game->manager().SendLeaderboard(1);
    game->Settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        game->info().goInputFieldName->SetText(c.typed);
        game->info().EnterUserName();
        game->Settle();
        const std::string stored = preferences().GetString("Player Username");
        // The pattern has to match the whole name, so the two spaces after "Al" count.
        EXPECT_THAT(stored, ::testing::MatchesRegex(c.pattern));
        game->manager().GetLeaderboard();
        game->Settle();
        const auto rows = Rows(game->Find("Leaderboard/Top Scorers/View/Rows"));
        ASSERT_EQ(rows.size(), 1u);
        // Rank, name, value, own mark and badge. The name must come back from the service just as
        // it was stored, so "Al  " gives three spaces before the 1.
        EXPECT_EQ(rows[0], "1 " + stored + " 1 * Gold");
    }
}

TEST_F(PlayfabManagerTest, BothStatisticsReachTheirBoards) {
    auto game = Run();
    game->Open();
    game->Settle();
    PlayfabManager& m = game->manager();
    // The lower score comes second on purpose: 50 must not replace 80. The experience updates add
    // up instead, 5 + 7 = 12.
    m.SendLeaderboard(80);
    m.SendLeaderboard(50);
    m.SendLeaderboardToughestPlayer(5);
    m.SendLeaderboardToughestPlayer(7);
    game->Settle();
    // Two successes, since an update that does not beat the best score is still accepted.
    EXPECT_EQ(game->Count("Successfull leaderboard sent"), 2);
    EXPECT_EQ(game->Count("Successfull leaderboard ToughestPlayer sent"), 2);
    m.GetLeaderboard();
    m.GetLeaderboardToughestPlayer();
    game->Settle();
    // The best score stays; experience adds up.
    const auto top = Rows(game->Find("Leaderboard/Top Scorers/View/Rows"));
    const auto tough = Rows(game->Find("Leaderboard/Toughest Players/View/Rows"));
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(tough.size(), 1u);
    // Only the value and the own mark are looked for, because this player never chose a name.
    EXPECT_NE(top[0].find(" 80 *"), std::string::npos) << top[0];
    EXPECT_NE(tough[0].find(" 12 *"), std::string::npos) << tough[0];
    EXPECT_TRUE(StatisticOutbox::Run().Idle(kExperience));
}

TEST_F(PlayfabManagerTest, LoadMoreAfterAFailedPageAsksForThatPageAgain) {
    // 25 children score 1000, 990, ...; the player's own 5 puts it last, at position 25.
    Seed(
        25, [](int i) { return 1010 - 10 * i; }, [](int i) { return 500 - i; });
    auto game = Run();
    game->Open();
    game->Settle();
    PlayfabManager& m = game->manager();
    // Sent after the login and followed by a fresh request, since the page fetched by opening
    // cannot hold this score.
    m.SendLeaderboard(5);
    game->Settle();
    m.GetLeaderboard();
    game->Settle();
    GameObject& rows = game->Find("Leaderboard/Top Scorers/View/Rows");
    EXPECT_EQ(Rows(rows).size(), 10u);
    EXPECT_EQ(Rows(rows)[0], "1 Kid 1 1000 Gold");
    EXPECT_EQ(m.textTotalPlayer->text, "Top 10");
    EXPECT_TRUE(m.goBtnLoadMore->activeSelf());
    // Not on the first page: the rows around the player came too, with its own row outlined.
    const auto around = Rows(game->Find("Leaderboard/Top Scorers Around/Rows"));
    ASSERT_EQ(around.size(), 5u);
    // The player is last on the board, so nothing can follow its row and it comes at the end of
    // the five.
    EXPECT_EQ(around.back().substr(0, 3), "26 ");
    EXPECT_NE(around.back().find('*'), std::string::npos);

    m.GetLeaderboardLoadMore(0);
    game->Settle();
    EXPECT_EQ(m.currentIndexLoadMore, 1);
    EXPECT_EQ(Rows(rows).size(), 20u);
    EXPECT_EQ(m.textTotalPlayer->text, "Top 20");

    // The press asks for the third page while the server is gone. The counter goes back to 1 and
    // the twenty rows stay.
    server.Kill();
    m.GetLeaderboardLoadMore(0);
    game->Settle();
    EXPECT_TRUE(game->Logged("On Error playfab."));
    EXPECT_EQ(m.currentIndexLoadMore, 1);
    EXPECT_EQ(Rows(rows).size(), 20u);

    // The running game still holds the address it was started with, so the server has to come back
    // there, with the boards it had.
    server.Restart();
    m.GetLeaderboardLoadMore(0);
    game->Settle();
    const auto all = Rows(rows);
    // The same page is asked for again: 20 rows and the last 6 make 26. A counter left at 2 after
    // the failure would have asked from position 30 and found nothing.
    ASSERT_EQ(all.size(), 26u);
    EXPECT_EQ(all[20], "21 Kid 21 800");
    EXPECT_EQ(all[25], "26  5 *") << "the player has no name yet";
    EXPECT_EQ(m.currentIndexLoadMore, 2);
    // Three pages of ten give the label, though only 26 rows exist; the short last page hides the
    // button.
    EXPECT_EQ(m.textTotalPlayer->text, "Top 30");
    EXPECT_FALSE(m.goBtnLoadMore->activeSelf());
    EXPECT_EQ(m.goScrollViewLeaderboard->size.y, m.ContentHeight(26));
}

TEST_F(PlayfabManagerTest, TheCurrentRankAndTheToughestPlayersAroundThePlayer) {
    Seed(
        14, [](int i) { return 100 * i; }, [](int i) { return 10 * i; });
    auto game = Run();
    game->Open();
    game->Settle();
    PlayfabManager& m = game->manager();
    EXPECT_EQ(m.currentRank, -1);
    // 750 is between Kid 7 (700) and Kid 8 (800): eighth from the top of 15.
    m.SendLeaderboard(750);
    m.SendLeaderboardToughestPlayer(35);
    game->Settle();
    m.GetLeaderboardCurrentPosition();
    game->Settle();
    // Kid 8 to Kid 14 are seven children with 800 or more, so the player is at position 7 and rank
    // 8.
    EXPECT_EQ(m.currentRank, 8);
    EXPECT_EQ(m.textCurrentRank->text, "8");

    m.GetLeaderboardToughestPlayer();
    game->Settle();
    // 35 sits under Kid 4 (40): 12th of 15, so the five around it are 10th to 14th.
    EXPECT_FALSE(m.flagTop10ToughestPlayer);
    EXPECT_FALSE(m.goTextTop10ToughestPlayer->activeSelf());
    const auto around = Rows(game->Find("Leaderboard/Toughest Players Around/Rows"));
    ASSERT_EQ(around.size(), 5u);
    // Two rows above and two below the player: Kid 5 with 50, Kid 4 with 40, the player's 35, Kid
    // 3 with 30 and Kid 2 with 20.
    EXPECT_EQ(around[0], "10 Kid 5 50");
    EXPECT_EQ(around[2], "12  35 *");
    EXPECT_EQ(around[4], "14 Kid 2 20");
    // The position in the log counts from zero, and the two spaces surround an empty name.
    EXPECT_TRUE(game->Logged("11  = 35"));
}

TEST_F(PlayfabManagerTest, RefusedCallsReachOnErrorWithTheReadableReport) {
    auto game = Run();
    game->Open();
    game->Settle();
    // Thirty letters are more than the service accepts as a name, so this call is answered with an
    // error and not lost on the way.
    game->manager().SubmitPlayerName(std::string(30, 'x'));
    game->Settle();
    const auto& lines = debugLog().lines();
    auto onError = std::find(lines.begin(), lines.end(), "On Error playfab.");
    ASSERT_NE(onError, lines.end());
    // The report is a log entry of its own, right after the fixed line, so there must be one
    // before it is read.
    ASSERT_NE(onError + 1, lines.end());
    const std::string& report = *(onError + 1);
    // One entry of several lines: a heading, the field that was refused, then the request id.
    EXPECT_THAT(report, ::testing::ContainsRegex("^[^\n]+\nDisplayName: [^\n]+\nRequestId: "))
        << report;
}

TEST_F(PlayfabManagerTest, TheOutboxOutlivesARestartWhileTheServerIsDownAndDrainsWhenItIsBack) {
    {
        auto game = Run();
        game->Open();
        game->Settle();
        // The client stays logged in, so the two calls below do not throw; they are sent and fail,
        // and then their points wait.
        server.Kill();
        // Earned while the service is gone: the updates fail on the wire and wait.
        game->manager().SendLeaderboardToughestPlayer(4);
        game->manager().SendLeaderboard(300);
        game->Settle();
        EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 4);
        EXPECT_EQ(StatisticOutbox::Run().Pending(kHighScore), 300);
    }
    {
        // The game starts again and the service is still down: not even logged in, so the
        // update is kept before the caller hears so.
        auto game = Run();
        game->Open();
        game->Settle();
        EXPECT_FALSE(game->client().IsLoggedIn());
        EXPECT_THROW(game->manager().SendLeaderboardToughestPlayer(6), NotLoggedInError);
        EXPECT_THROW(game->manager().SendLeaderboard(200), NotLoggedInError);
        // What waits is merged the way the boards do it: experience adds up to 4 + 6 = 10, while
        // of 300 and 200 the higher score stays.
        EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 10);
        EXPECT_EQ(StatisticOutbox::Run().Pending(kHighScore), 300);
        // The boards say so, and play goes on.
        EXPECT_TRUE(game->Find("Leaderboard/No Network").activeSelf());
    }
    // The server is back before the third run opens, so its first login succeeds and that sends
    // what waited in the preferences file.
    server.Restart();
    auto game = Run();
    game->Open();
    game->Settle();
    EXPECT_TRUE(game->Logged("Sending what waited: ExperienceTotalScore 10"));
    EXPECT_TRUE(game->Logged("Sending what waited: CompetitionHighScore 300"));
    // Nothing is left waiting for experience, and nothing for the high score is waiting or on its
    // way.
    EXPECT_FALSE(StatisticOutbox::Run().Pending(kExperience));
    EXPECT_TRUE(StatisticOutbox::Run().Idle(kHighScore));
    game->manager().GetLeaderboard();
    game->manager().GetLeaderboardToughestPlayer();
    game->Settle();
    // The account has a profile by now but no name was ever chosen: the service got a made-up
    // one.
    const auto tough = Rows(game->Find("Leaderboard/Toughest Players/View/Rows"));
    ASSERT_EQ(tough.size(), 1u);
    EXPECT_THAT(tough[0], ::testing::MatchesRegex("1 Player[0-9]+ 10 \\* Gold"));
    const auto top = Rows(game->Find("Leaderboard/Top Scorers/View/Rows"));
    ASSERT_EQ(top.size(), 1u);
    EXPECT_THAT(top[0], ::testing::MatchesRegex("1 Player[0-9]+ 300 \\* Gold"));
    EXPECT_FALSE(game->Find("Leaderboard/No Network").activeSelf());
}

// Points earned while the service misbehaves, each way the fault server knows: the updates
// fail on the wire, wait in the outbox, and reach the boards once a sound service answers.
TEST_F(PlayfabManagerTest, PointsEarnedWhileTheServiceMisbehavesAreDeliveredOnceItIsWell) {
    using testing::Fault;
    // The fault server can misbehave in these ways; each round goes through one of them with a new
    // player.
    const std::pair<const char*, Fault> faults[] = {
        {"refusing", Fault::refusing},
        {"accepting and never answering", Fault::silent},
        {"closing in the middle of the answer", Fault::closingEarly},
        {"answering with garbage", Fault::garbage},
        {"a 5xx", Fault::serverError},
        {"a 429 with retryAfterSeconds", Fault::throttled},
    };
    for (const auto& [what, fault] : faults) {
        SCOPED_TRACE(what);
        // A folder of its own gives each round fresh preferences and so a new account. The boards
        // on the real server are shared, and the six players fit on a first page of ten.
        const TempFolder child;
        const auto childPrefs = child.path / "prefs.sqlite";
        {
            testing::FaultServer faulty;
            GameRun game(childPrefs, faulty.url(), 300ms);
            game.Open();
            game.Settle();
            ASSERT_TRUE(game.client().IsLoggedIn());
            // Set only after the login has gone through, so that the fault meets the updates and
            // not the login.
            faulty.fault = fault;
            game.manager().SendLeaderboardToughestPlayer(4);
            game.manager().SendLeaderboard(300);
            game.Settle();
            EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 4);
            EXPECT_EQ(StatisticOutbox::Run().Pending(kHighScore), 300);
        }
        // The same preferences with the real server: the login there sends the points the first
        // game could not deliver.
        GameRun game(childPrefs, server.url());
        game.Open();
        game.Settle();
        EXPECT_TRUE(StatisticOutbox::Run().Idle(kExperience));
        EXPECT_TRUE(StatisticOutbox::Run().Idle(kHighScore));
        game.manager().GetLeaderboard();
        game.manager().GetLeaderboardToughestPlayer();
        game.Settle();
        const auto own = [](const std::vector<std::string>& rows) {
            for (const std::string& row : rows) {
                if (row.find(" *") != std::string::npos) {
                    // Cuts off the rank and the name by skipping two spaces: "1 Player12 4 * Gold"
                    // leaves "4 * Gold". This holds for made-up and empty names, which have no
                    // space inside.
                    return row.substr(row.find(' ', row.find(' ') + 1) + 1);
                }
            }
            return std::string("no own row");
        };
        // Only the start is compared, because a badge depends on how many earlier players share
        // the board.
        EXPECT_THAT(own(Rows(game.Find("Leaderboard/Toughest Players/View/Rows"))),
                    ::testing::StartsWith("4 *"));
        EXPECT_THAT(own(Rows(game.Find("Leaderboard/Top Scorers/View/Rows"))),
                    ::testing::StartsWith("300 *"));
    }
}

TEST_F(PlayfabManagerTest, AFailedLoginIsTriedAgainAfterGrowingPausesAndAtOnceOnTryAgain) {
    // Killed before the game starts, so that its very first login fails.
    server.Kill();
    auto game = Run(server.url());
    game->Open();
    game->Settle();
    EXPECT_EQ(game->Count("On Error playfab."), 1);
    // The frames at which each failed try came back: pauses of 2, 4 and 8 seconds between.
    std::vector<int> failedAt;
    // At 60 frames a second this allows 20 seconds, enough for the 2 + 4 + 8 seconds of pauses;
    // the limit keeps the loop from running on if a try never comes.
    for (int frame = 1; frame <= 60 * 20 && failedAt.size() < 3; ++frame) {
        // Waits for the answer before the frame is counted, so the time the network takes does not
        // add frames to a pause.
        ASSERT_TRUE(game->client().AwaitReplies(10s));
        const int before = game->Count("On Error playfab.");
        game->engine().Advance(1);
        // A new error line in this frame means that another try has failed.
        if (game->Count("On Error playfab.") > before) {
            failedAt.push_back(frame);
        }
    }
    ASSERT_EQ(failedAt.size(), 3u);
    // The failures fall near frames 120, 360 and 840; two frames either way are allowed.
    EXPECT_NEAR(failedAt[1] - failedAt[0], 4 * 60, 2);
    EXPECT_NEAR(failedAt[2] - failedAt[1], 8 * 60, 2);
    EXPECT_NEAR(failedAt[0], 2 * 60, 2);
    server.Restart();
    // Logs in without waiting for the next pause to run out.
    game->manager().TryAgain();
    game->Settle();
    EXPECT_TRUE(game->client().IsLoggedIn());
    EXPECT_TRUE(game->Logged("Successful login/account create!"));
}

TEST_F(PlayfabManagerTest, ANameTakenByAnotherChildGivesTheGemBackAndKeepsTheOldName) {
    Seed(1, nullptr, nullptr);  // "Kid 1" is taken
    auto game = Run();
    game->Open();
    game->Settle();
    PlayerInfo& info = game->info();
    info.goInputFieldName->SetText("Ayu");
    info.EnterUserName();
    game->Settle();
    testing::SetGems(3);

    // Differs from the seeded "Kid 1" only in the capital letter, and the service still treats it
    // as taken.
    info.goInputFieldNewUsername->SetText("kid 1");
    info.ChangeUsername();
    // The gem is taken and the panel closed at once, before the service has answered.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 2);
    EXPECT_FALSE(info.panelChangeUsername->activeSelf());
    game->Settle();
    // The refusal undoes the change: the gem and the old name are back, and the panel opens again
    // with the reason.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 3);
    EXPECT_EQ(preferences().GetString("Player Username"), "Ayu");
    EXPECT_EQ(info.userName, "Ayu");
    EXPECT_TRUE(info.panelChangeUsername->activeSelf());
    EXPECT_EQ(info.textChangeUsernameMessage->text, PlayerInfo::kNameTakenText);

    info.goInputFieldNewUsername->SetText("Ayu Star");
    info.ChangeUsername();
    game->Settle();
    // A free name is kept, and so is the price: 3 - 1 = 2.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 2);
    EXPECT_EQ(info.userName, "Ayu Star");
    EXPECT_FALSE(info.panelChangeUsername->activeSelf());
}

TEST_F(PlayfabManagerTest, TheToughestPlayerRowGetsOnlyWhatItLacks) {
    auto game = Run();
    game->Open();
    game->Settle();
    PlayfabManager& m = game->manager();
    game->info().goInputFieldName->SetText("Ayu");
    game->info().EnterUserName();
    m.SendLeaderboardToughestPlayer(12);
    game->Settle();
    // Experience earned before this game reached the board.
    preferences().SetInt("player exp", 30);
    // The page shows 12 against a stored 30, so the missing 18 is sent. Sending all 30 would make
    // 42, since this board adds up.
    m.GetLeaderboardToughestPlayer();
    game->Settle();
    // The first request brought the page that led to the repair; the second shows its result.
    m.GetLeaderboardToughestPlayer();
    game->Settle();
    EXPECT_EQ(Rows(game->Find("Leaderboard/Toughest Players/View/Rows")),
              std::vector<std::string>{"1 Ayu 30 * Gold"});
    // Sent while a page is on its way, an update holds the repair back.
    preferences().SetInt("player exp", 40);
    m.GetLeaderboardToughestPlayer();
    // The board goes from 30 to 40 through this update. The page asked for just before may still
    // show 30, and a repair from it would send another 10 and end at 50.
    m.SendLeaderboardToughestPlayer(10);
    game->Settle();
    m.GetLeaderboardToughestPlayer();
    game->Settle();
    EXPECT_EQ(Rows(game->Find("Leaderboard/Toughest Players/View/Rows")),
              std::vector<std::string>{"1 Ayu 40 * Gold"});
}

// The server takes each update and the client never hears so: an answer slower than the
// client's time-out, a dropped connection, an error, garbage, throttling. The client sends the
// same batch again, under the same id, until it is answered; what was earned meanwhile goes in
// the next batch; the board ends with exactly the points earned.
TEST_F(PlayfabManagerTest, PointsReachTheBoardOnceWhateverHappensToTheAnswerOfTheirUpdate) {
    using testing::AfterCommit;
    const std::pair<const char*, AfterCommit> rows[] = {
        {"slower than the time-out", AfterCommit::slow},
        {"dropped after the server took it", AfterCommit::dropped},
        {"a 500 after the server took it", AfterCommit::error500},
        {"garbage", AfterCommit::garbage},
        {"a 429", AfterCommit::throttled},
        {"a 503", AfterCommit::unavailable},
    };
    for (const auto& [what, fault] : rows) {
        SCOPED_TRACE(what);
        const TempFolder child;
        testing::FaultProxy proxy(server.port());
        GameRun game(child.path / "prefs.sqlite", proxy.url(), 300ms);
        game.Open();
        game.Settle();
        ASSERT_TRUE(game.client().IsLoggedIn());
        proxy.Spoil(fault, 2);
        game.manager().SendLeaderboardToughestPlayer(3);
        game.Settle();
        EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 3);
        // Earned while the first batch waits: it is sent again as it was, these wait apart.
        game.manager().SendLeaderboardToughestPlayer(4);
        game.Settle();
        EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 7);
        // The next screen sends what waited, the answers sound again.
        game.Open();
        game.Settle();
        EXPECT_TRUE(StatisticOutbox::Run().Idle(kExperience));
        const std::vector<std::string> ids = proxy.updateIds();
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_THAT(ids[0], ::testing::MatchesRegex("[0-9a-f]{32}"));
        EXPECT_EQ(ids[1], ids[0]);
        EXPECT_EQ(ids[2], ids[0]);
        EXPECT_THAT(ids[3], ::testing::MatchesRegex("[0-9a-f]{32}"));
        EXPECT_NE(ids[3], ids[0]);
        game.manager().GetLeaderboardToughestPlayer();
        game.Settle();
        std::string own = "no own row";
        for (const std::string& row : Rows(game.Find("Leaderboard/Toughest Players/View/Rows"))) {
            if (row.find(" *") != std::string::npos) {
                own = row.substr(row.find(' ', row.find(' ') + 1) + 1);
            }
        }
        EXPECT_THAT(own, ::testing::StartsWith("7 *")) << "points earned: 7";
    }
}

}  // namespace
}  // namespace zalvoria
