// The leaderboard screen itself, tapped through, against the built zalvoria-server.

#include "scenes/leaderboard_scene.h"

#include <gtest/gtest.h>

#include "backend/server_process.h"
#include "leaderboard/leaderboard_test_support.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::GameRun;
using testing::LeaderboardServerProcess;
using testing::TempFolder;

// Runs the real screen against a live server process. Member order matters: the server and the
// game both use the folder, and destruction in reverse ends the game first, then the server, then
// the folder.
class LeaderboardScreen : public ::testing::Test {
protected:
    TempFolder folder;
    LeaderboardServerProcess server{folder.path / "board.sqlite"};
    // Held by pointer so that a test can end this run and start another with different settings.
    std::unique_ptr<GameRun> game =
        std::make_unique<GameRun>(folder.path / "prefs.sqlite", server.url());

    // `kids` other players on both boards.
    void AddKids(int kids) {
        HttpBackendSettings settings;
        settings.baseUrl = server.url();
        for (int i = 0; i < kids; ++i) {
            HttpBackend kid(settings);
            kid.LoginWithCustomId("kid-" + std::to_string(i), true, {}, {});
            ASSERT_TRUE(kid.AwaitReplies(10s));
            // Hands the login reply to the client before the statistics are sent, as those calls
            // need a logged-in player.
            kid.Deliver();
            // Kids score 1000, 990, 980 and so on here, and 500, 499, 498 on the other board. The
            // tests give the player far less, so the player's place is `kids` + 1.
            kid.UpdateStatistic("CompetitionHighScore", 1000 - 10 * i, {}, {});
            kid.UpdateStatistic("ExperienceTotalScore", 500 - i, {}, {});
            // Waits for the scores to be answered before this client is destroyed at the end of
            // the loop body.
            ASSERT_TRUE(kid.AwaitReplies(10s));
        }
    }
    // The player and `kids` others on the top-scorer board, the player scoring `own`.
    void Fill(int kids, int own) {
        AddKids(kids);
        // A stored name keeps the first-visit name panel from opening.
        preferences().SetString("Player Username", "Sam");
        game->Open(kLeaderboardSceneName);
        game->Settle();
        game->manager().SendLeaderboard(own);
        game->Settle();
        // Opened a second time so that the boards are fetched with the score just sent.
        game->Open(kLeaderboardSceneName);
        game->Settle();
    }
    int ShownRows(const std::string& board) {
        int shown = 0;
        for (const auto& row : game->Find("Canvas/" + board + "/List/View/Rows").children()) {
            // Counts a row by its own active flag, because the list switches off rows outside its
            // view; childCount() would include those too.
            shown += row->activeSelf();
        }
        return shown;
    }
};

TEST_F(LeaderboardScreen, OpensOnTheTopScorersAndItsTabsAndLoadMoreWork) {
    // Fifteen players in all, with the player last: more than the first page of ten, fewer than
    // two pages.
    Fill(14, 5);
    GameObject& top = game->Find("Canvas/Top Scorers");
    GameObject& tough = game->Find("Canvas/Toughest Players");
    EXPECT_TRUE(top.activeSelf());
    EXPECT_FALSE(tough.activeSelf());
    EXPECT_EQ(game->Find("Canvas/Depth").GetComponent<TextLabel>()->text, "Top 10");
    GameObject& rows = game->Find("Canvas/Top Scorers/List/View/Rows");
    ASSERT_EQ(rows.childCount(), 10);
    // Stacked one under the other; the list shows what fits in its view.
    EXPECT_LT(rows.GetChild(0).localPosition.y, rows.GetChild(1).localPosition.y);
    // Bounds instead of an exact number, so a small change in row height does not break the test.
    EXPECT_GT(ShownRows("Top Scorers"), 5);
    EXPECT_LT(ShownRows("Top Scorers"), 10);
    // Fifteenth of fifteen: the rows around the player are filled, the player's outlined.
    GameObject& around = game->Find("Canvas/Top Scorers Around/Rows");
    ASSERT_EQ(around.childCount(), 5);
    // The player is last on the board, so the own row is the last of the five.
    EXPECT_TRUE(around.GetChild(4).GetComponent<Outline>()->enabled);
    EXPECT_FALSE(game->Find("Canvas/Top Scorers Around/Top 10").activeSelf());

    game->Tap("Canvas/Top Scorers/Load More");
    game->Settle();
    EXPECT_EQ(rows.childCount(), 15);
    // The label tells the depth asked for, not the rows received: 15 rows, yet "Top 20". With no
    // one left to fetch, the button goes away.
    EXPECT_EQ(game->Find("Canvas/Depth").GetComponent<TextLabel>()->text, "Top 20");
    EXPECT_FALSE(game->Find("Canvas/Top Scorers/Load More").activeSelf());

    // The tabs stand apart, the chosen one lit (not pressable again).
    GameObject& topTab = game->Find("Canvas/Tabs/Top Scorers");
    GameObject& toughTab = game->Find("Canvas/Tabs/Toughest Players");
    auto lit = [](GameObject& tab) { return !tab.GetComponent<Button>()->Clickable(); };
    auto edge = [](GameObject& tab, float side) {
        // Centre plus or minus half the scaled width, `side` being 1 for the right edge and -1 for
        // the left. A tab at x 300, 200 wide at scale 1, has its right edge at 400.
        return tab.position().x + side * tab.size.x * tab.lossyScale().x / 2;
    };
    EXPECT_TRUE(lit(topTab));
    EXPECT_FALSE(lit(toughTab));
    EXPECT_LT(edge(topTab, 1), edge(toughTab, -1));

    game->Tap("Canvas/Tabs/Toughest Players");
    EXPECT_FALSE(top.activeSelf());
    EXPECT_TRUE(tough.activeSelf());
    EXPECT_FALSE(lit(topTab));
    EXPECT_TRUE(lit(toughTab));
    EXPECT_LT(edge(topTab, 1), edge(toughTab, -1));
    EXPECT_TRUE(game->Find("Canvas/Toughest Players Around").activeSelf());
    EXPECT_FALSE(game->Find("Canvas/Top Scorers Around").activeSelf());
    game->Tap("Canvas/Tabs/Top Scorers");
    EXPECT_TRUE(top.activeSelf());

    game->Tap("Canvas/Header/Back");
    // Tap has already run one frame; this one lets the scene change take effect before the active
    // scene is read.
    game->engine().Advance(1);
    EXPECT_EQ(game->engine().scenes().activeSceneName(), "home");
}

TEST_F(LeaderboardScreen, WithoutTheServiceTheBoardsSaySoAndTryAgainBringsThemBack) {
    // Killed before the screen opens, so this run has never logged in and Try Again must do the
    // login as well as the fetch.
    server.Kill();
    preferences().SetString("Player Username", "Sam");
    game->Open(kLeaderboardSceneName);
    game->Settle();
    GameObject& offline = game->Find("Canvas/No Network");
    EXPECT_TRUE(offline.activeSelf());
    // The address was set (here by the test): it is there, but does not answer.
    EXPECT_EQ(game->Find("Canvas/No Network/Line").GetComponent<TextLabel>()->text,
              kNotAnsweringText);

    server.Restart();
    game->Tap("Canvas/No Network/Try Again");
    game->Settle();
    EXPECT_FALSE(offline.activeSelf());
    EXPECT_TRUE(game->client().IsLoggedIn());
    EXPECT_EQ(game->Find("Canvas/Depth").GetComponent<TextLabel>()->text, "Top 10");
}

// Nothing listens at the game's own address: no one has set a server up, and the boards say so
// and who can; the empty card of the rows around the player is not shown.
TEST_F(LeaderboardScreen, AtTheGamesOwnAddressWithNothingThereTheBoardsSayNoneIsSetUp) {
    const std::string url = server.url();
    server.Kill();
    // The old run must end first: make_unique would otherwise build the new one while the old
    // still held the preference file and the services scope.
    game.reset();
    game = std::make_unique<GameRun>(folder.path / "prefs.sqlite", url, std::chrono::seconds(5),
                                     /*builtInAddress=*/true);
    preferences().SetString("Player Username", "Sam");
    game->Open(kLeaderboardSceneName);
    game->Settle();
    EXPECT_TRUE(game->Find("Canvas/No Network").activeSelf());
    EXPECT_EQ(game->Find("Canvas/No Network/Line").GetComponent<TextLabel>()->text, kNotSetUpText);
    EXPECT_FALSE(game->Find("Canvas/Top Scorers Around").activeSelf());
    // Switching tabs must not bring out the other board's empty card either.
    game->Tap("Canvas/Tabs/Toughest Players");
    EXPECT_FALSE(game->Find("Canvas/Toughest Players Around").activeSelf());
}

TEST(NoBoardsText, SaysWhatIsMissing) {
    struct Case {
        BackendError::Reach reach;
        bool builtIn;
        // The built-in flag matters only for a refused connection; for the other two reaches both
        // values give the same text.
        const char* text;
    } const cases[] = {
        {BackendError::Reach::refused, true, kNotSetUpText},
        {BackendError::Reach::refused, false, kNotAnsweringText},
        {BackendError::Reach::notAnswering, true, kNotAnsweringText},
        {BackendError::Reach::notAnswering, false, kNotAnsweringText},
        {BackendError::Reach::noNetwork, true, kNoNetworkText},
        {BackendError::Reach::noNetwork, false, kNoNetworkText},
    };
    for (const Case& c : cases) {
        BackendError error;
        error.reach = c.reach;
        EXPECT_STREQ(NoBoardsText(error, c.builtIn), c.text);
    }
}

// A high score made offline waits in the outbox; once it is sent, the place on the screen that
// shows it (the end of a run) fills in, from the player's own entry.
TEST_F(LeaderboardScreen, AWaitingHighScoresPlaceShowsOnceItIsSent) {
    // Kids at 1000 and 990 put a score of 40 third, which is the "3" expected at the end.
    AddKids(2);
    server.Kill();
    preferences().SetString("Player Username", "Jo");
    // With no argument this opens the small "boards" scene, where the rank label is at
    // "Leaderboard/Rank".
    game->Open();
    game->Settle();
    // The call throws, but the score has been put aside by then; the rank after the restart
    // depends on it.
    EXPECT_THROW(game->manager().SendLeaderboard(40), NotLoggedInError);
    EXPECT_EQ(game->Find("Leaderboard/Rank").GetComponent<TextLabel>()->text, "");

    server.Restart();
    // Opening the scene again logs in and sends what waited.
    game->Open();
    game->Settle();
    EXPECT_EQ(game->Find("Leaderboard/Rank").GetComponent<TextLabel>()->text, "3");
}

TEST_F(LeaderboardScreen, AFirstVisitAfterOfflinePlayAlreadyShowsWhatWaited) {
    AddKids(2);
    server.Kill();
    game->Open(kLeaderboardSceneName);
    game->Settle();
    game->Find("Canvas/Name Panel/Field").GetComponent<InputField>()->SetText("Jo");
    game->Tap("Canvas/Name Panel/OK");
    // Played with no service: the name, a high score and experience wait.
    preferences().SetInt("player exp", 3);
    // Both calls throw for want of a login, and each still leaves its value waiting.
    EXPECT_THROW(game->manager().SendLeaderboardToughestPlayer(3), NotLoggedInError);
    EXPECT_THROW(game->manager().SendLeaderboard(40), NotLoggedInError);

    server.Restart();
    auto boards = [&] {
        game->Open(kLeaderboardSceneName);
        game->Settle();
        return std::vector{testing::Rows(game->Find("Canvas/Top Scorers/List/View/Rows")),
                           testing::Rows(game->Find("Canvas/Toughest Players/List/View/Rows"))};
    };
    const auto first = boards();
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(first[0].size(), 3u);
    // The stored name is padded to "Jo  ", and the separator makes the third space. The star marks
    // the outlined own row, and the badge's object name follows it.
    EXPECT_EQ(first[0][2], "3 Jo   40 * medal_bronze");
    ASSERT_EQ(first[1].size(), 3u);
    EXPECT_EQ(first[1][2], "3 Jo   3 * medal_bronze");
    // A second visit shows the same rows, so the first one had already waited for everything
    // pending to be sent.
    EXPECT_EQ(boards(), first);
}

TEST_F(LeaderboardScreen, TheNameIsChangedThroughItsPanelForOneGem) {
    // With no kids the player is alone on the board, so the first row is the player's own.
    Fill(0, 10);
    testing::SetGems(2);
    game->engine().Advance(1);
    EXPECT_EQ(game->Find("Canvas/Name Bar/Name").GetComponent<TextLabel>()->text, "Sam");
    EXPECT_FALSE(game->Find("Canvas/Name Panel").activeSelf());

    game->Tap("Canvas/Name Bar/Change Name");
    GameObject& panel = game->Find("Canvas/Change Name Panel");
    EXPECT_TRUE(panel.activeSelf());
    auto* field = game->Find("Canvas/Change Name Panel/Field").GetComponent<InputField>();
    EXPECT_EQ(field->text, "Sam");
    field->SetText("Sam Star");
    game->Tap("Canvas/Change Name Panel/Change");
    game->Settle();
    EXPECT_FALSE(panel.activeSelf());
    // Two gems less the price of one.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 1);
    EXPECT_EQ(game->Find("Canvas/Name Bar/Name").GetComponent<TextLabel>()->text, "Sam Star");
    // Fetched again so that the row shows the name the server now holds, not just the local label.
    game->manager().GetLeaderboard();
    game->Settle();
    EXPECT_EQ(game->Find("Canvas/Top Scorers/List/View/Rows/Row Type1/Name")
                  .GetComponent<TextLabel>()
                  ->text,
              "Sam Star");

    game->Tap("Canvas/Name Bar/Change Name");
    game->Tap("Canvas/Change Name Panel/Cancel");
    EXPECT_FALSE(panel.activeSelf());
    // Cancel charges nothing: the balance stays at the 1 left by the first change.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 1);
}

TEST_F(LeaderboardScreen, AFirstStartAsksForTheNameAndOkStoresIt) {
    game->Open(kLeaderboardSceneName);
    game->Settle();
    GameObject& panel = game->Find("Canvas/Name Panel");
    ASSERT_TRUE(panel.activeSelf());
    game->Find("Canvas/Name Panel/Field").GetComponent<InputField>()->SetText("Jo");
    game->Tap("Canvas/Name Panel/OK");
    game->Settle();
    EXPECT_FALSE(panel.activeSelf());
    // Two letters are padded with spaces to four, and the padded form is what gets stored.
    EXPECT_EQ(preferences().GetString("Player Username"), "Jo  ");
    EXPECT_TRUE(game->Logged("Updated display name!"));
}

}  // namespace
}  // namespace zalvoria
