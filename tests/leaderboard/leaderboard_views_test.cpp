// The leaderboard screen's handlers and tabs, fed exact pages by the recording stand-in.

#include <gtest/gtest.h>

#include "leaderboard/recording_boards.h"
#include "leaderboard/statistic_outbox.h"
#include "platform/engine/services.h"

namespace zalvoria {
namespace {

using testing::Entries;
using testing::RecordingBoardsTest;
using testing::Rows;

// Checks what the leaderboard screen does with each answer by playing the service by hand. A test
// opens the scene, which when logged in already asks for the first page of both boards, then
// answers with Page, Fail or Succeed and reads the rows, labels and counters that result. The
// recording backend keeps the requests in order, so a test can also prove that something was asked
// once, with which arguments, or not at all. Tests that compare only new requests note the request
// count first and look from there on.
constexpr const char* kHighScore = "CompetitionHighScore";
constexpr const char* kExperience = "ExperienceTotalScore";

using LeaderboardViews = RecordingBoardsTest;

// Entries(0, 10, 4) starts at position 0, makes ten entries and gives the player position 4.
// Positions count from zero but the row texts from one, and a value is 1000 less the position, so
// the own row reads "5 Kid 4 996" followed by a star.
TEST_F(LeaderboardViews, TenRowsWithThePlayerFifthAlternateAndMarkTheTopThreeAndTheOwnRow) {
    PlayfabManager& m = Open();
    Page(kHighScore, Entries(0, 10, 4));
    GameObject& rows = Find("Leaderboard/Top Scorers/View/Rows");
    const auto shown = Rows(rows);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[0], "1 Kid 0 1000 Gold");
    EXPECT_EQ(shown[1], "2 Kid 1 999 Silver");
    EXPECT_EQ(shown[2], "3 Kid 2 998 Bronze");
    EXPECT_EQ(shown[4], "5 Kid 4 996 *");
    EXPECT_EQ(shown[9], "10 Kid 9 991");
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(rows.GetChild(i).name, i % 2 == 0 ? "Row Type1" : "Row Type2") << i;
    }
    EXPECT_TRUE(m.flagTop10);
    EXPECT_TRUE(m.goTextTop10->activeSelf());
    // The player is on the page itself, so no second request for the rows around it may follow.
    EXPECT_EQ(Count("GetLeaderboardAroundPlayer"), 0);
    EXPECT_EQ(m.textTotalPlayer->text, "Top 10");
    EXPECT_FLOAT_EQ(m.goScrollViewLeaderboard->size.y, 200.0f);
    EXPECT_FLOAT_EQ(m.goScrollViewLeaderboard->size.x, 140.0f);
    EXPECT_TRUE(m.goBtnLoadMore->activeSelf());
    EXPECT_EQ(m.totalPlayerInLeaderboard, 10);
    EXPECT_TRUE(debugLog().Contains("totalPlayerInLeaderboard = 10"));
}

// The label counts pages of ten and not rows, so 13 rows still read "Top 20". The button goes by
// whether the last page came full: ten entries mean more may follow, fewer mean the board has
// ended.
TEST_F(LeaderboardViews, HowManyRowsCameDecidesTheHeightTheLabelAndTheLoadMoreButton) {
    struct Case {
        const char* what;
        int first;
        int further;  // -1: no further page
        int rows;
        const char* label;
        float height;
        bool loadMore;
    };
    // The heights are 25 plus 17.5 for each row: nine rows give 25 + 157.5 = 182.5, thirteen give
    // 252.5, and an empty board keeps the bare 25.
    const Case cases[] = {
        {"a full first page", 10, -1, 10, "Top 10", 200.0f, true},
        {"nine rows", 9, -1, 9, "Top 10", 182.5f, false},
        {"an empty board", 0, -1, 0, "Top 10", 25.0f, false},
        {"a full further page", 10, 10, 20, "Top 20", 375.0f, true},
        {"three more", 10, 3, 13, "Top 20", 252.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayfabManager& m = Open();
        Page(kHighScore, Entries(0, c.first));
        // A test for zero or more, so that a further page with no entries could be told from no
        // further page.
        if (c.further >= 0) {
            m.GetLeaderboardLoadMore(0);
            Page(kHighScore, Entries(10, c.further));
        }
        EXPECT_EQ(Rows(Find("Leaderboard/Top Scorers/View/Rows")).size(), std::size_t(c.rows));
        EXPECT_EQ(m.totalPlayerInLeaderboard, c.rows);
        EXPECT_EQ(m.textTotalPlayer->text, c.label);
        EXPECT_FLOAT_EQ(m.goScrollViewLeaderboard->size.y, c.height);
        EXPECT_EQ(m.goBtnLoadMore->activeSelf(), c.loadMore);
    }
}

// The empty first page sets off the second request here: the handler finds no entry of the player
// and asks for five rows around it.
TEST_F(LeaderboardViews, ABoardWithoutThePlayerAsksForTheRowsAroundIt) {
    PlayfabManager& m = Open();
    Page(kHighScore, {});
    EXPECT_FALSE(m.goTextTop10->activeSelf());
    // Has to stop the test on failure, because the next line uses the index of this request to
    // look it up.
    ASSERT_EQ(Count("GetLeaderboardAroundPlayer", kHighScore), 1);
    EXPECT_EQ(backend().requests()[Last("GetLeaderboardAroundPlayer")].maxResults, 5);
    // Both kinds of request carry the same statistic, so the third argument names the call being
    // answered. The player sits at position 22, in the middle of 20 to 24.
    Page(kHighScore, Entries(20, 5, 22), "GetLeaderboardAroundPlayer");
    const auto around = Rows(Find("Leaderboard/Top Scorers Around/Rows"));
    ASSERT_EQ(around.size(), 5u);
    EXPECT_EQ(around[2], "23 Kid 22 978 *");
    EXPECT_EQ(around[0], "21 Kid 20 980") << "no badges around the player";
    // The log shows the position counted from zero, so rank 23 on the screen is 22 here.
    EXPECT_TRUE(debugLog().Contains("22 Kid 22 = 978"));

    // A later first page with the player on it keeps the rows around as they were.
    m.GetLeaderboard();
    Page(kHighScore, Entries(0, 10, 3));
    // Still the one request from the first page: the new page holds the player at position 3, so
    // nothing more is asked and the five rows stay.
    EXPECT_EQ(Count("GetLeaderboardAroundPlayer", kHighScore), 1);
    EXPECT_EQ(Rows(Find("Leaderboard/Top Scorers Around/Rows")).size(), 5u);
}

TEST_F(LeaderboardViews, TheCurrentRankCountsFromOneAndAnEmptyAnswerChangesNothing) {
    PlayfabManager& m = Open();
    // The first page that Open asked for stays unanswered, so no request for five rows gets in
    // between; the rank needs just one row.
    m.GetLeaderboardCurrentPosition();
    EXPECT_EQ(backend().requests()[Last("GetLeaderboardAroundPlayer")].maxResults, 1);
    Page(kHighScore, {}, "GetLeaderboardAroundPlayer");
    // -1 is the rank before an answer has named one; an answer without entries must leave it and
    // the empty text alone.
    EXPECT_EQ(m.currentRank, -1);
    EXPECT_EQ(m.textCurrentRank->text, "");
    m.GetLeaderboardCurrentPosition();
    Page(kHighScore, Entries(6, 1, 6), "GetLeaderboardAroundPlayer");
    EXPECT_EQ(m.currentRank, 7);
    EXPECT_EQ(m.textCurrentRank->text, "7");
}

// The row on the board holds 50. Only a stored score above that is sent again: 80 is, an equal 50
// and a lower 20 are not.
TEST_F(LeaderboardViews, TheOwnTopScorerRowIsRepairedWhenTheStoredHighScoreIsHigher) {
    struct Case {
        int stored;
        bool repaired;
    };
    for (const Case c : {Case{80, true}, Case{50, false}, Case{20, false}}) {
        SCOPED_TRACE(c.stored);
        preferences().SetInt("High Score", c.stored);
        preferences().SetString("Player Username", "Ayu");
        Open();
        // Taken after Open, so that the requests made by opening the scene are not counted as part
        // of the repair.
        const std::size_t before = backend().requests().size();
        auto rows = Entries(0, 3, 1);
        // Entries would give this row 999, which none of the stored scores beats, so the value is
        // set by hand.
        rows[1].value = 50;
        Page(kHighScore, rows);
        std::vector<std::string> sent;
        for (std::size_t i = before; i < backend().requests().size(); ++i) {
            const auto& r = backend().requests()[i];
            // A name request has no statistic and a statistic request no name, so joining the two
            // fields gives the one that is set. The name request carries value 0, hence "Ayu 0"
            // below.
            sent.push_back(r.call + " " + r.displayName + r.statistic + " " +
                           std::to_string(r.value));
        }
        if (c.repaired) {
            EXPECT_EQ(sent, (std::vector<std::string>{"UpdateUserTitleDisplayName Ayu 0",
                                                      "UpdatePlayerStatistics "
                                                      "CompetitionHighScore 80"}));
        } else {
            EXPECT_TRUE(sent.empty());
        }
    }
}

TEST_F(LeaderboardViews, LoadMoreFollowsItsCounterAndAFailureLeavesItAsItWas) {
    PlayfabManager& m = Open();
    Page(kHighScore, Entries(0, 10));
    // Gathers the start positions for the high score only, since the other board's pages are
    // recorded under the same call.
    auto starts = [&] {
        std::vector<int> s;
        for (const auto& r : backend().Calls("GetLeaderboard")) {
            if (r.statistic == kHighScore) {
                s.push_back(r.startPosition);
            }
        }
        return s;
    };
    // The argument does not choose the page: with 999 the request still starts at 10, ten times
    // the counter after the press.
    m.GetLeaderboardLoadMore(999);
    // A second press while that page is on its way asks for nothing.
    m.GetLeaderboardLoadMore(0);
    Page(kHighScore, Entries(10, 10));
    m.GetLeaderboardLoadMore(0);
    EXPECT_EQ(starts(), (std::vector<int>{0, 10, 20}));
    // The counter goes up with the press, before the page has come; that is why a failure has to
    // take it back.
    EXPECT_EQ(m.currentIndexLoadMore, 2);

    BackendError lost;
    lost.report = "Cannot reach the leaderboard service (Connection refused)";
    backend().Fail(Last("GetLeaderboard", kHighScore), lost);
    engine.Advance(1);
    EXPECT_EQ(m.currentIndexLoadMore, 1);
    EXPECT_TRUE(debugLog().Contains("On Error playfab."));
    EXPECT_TRUE(debugLog().Contains(lost.report));
    m.GetLeaderboardLoadMore(0);
    // With the counter back at 1, the press asks for position 20 again. Left at 2, it would skip
    // to 30 and leave a gap of ten rows.
    EXPECT_EQ(starts().back(), 20);
    Page(kHighScore, Entries(20, 10));

    // A fresh first page starts the counting again.
    m.GetLeaderboard();
    // Reset by the request itself, before its page is answered, so the next press starts at 10
    // again.
    EXPECT_EQ(m.currentIndexLoadMore, 0);
    Page(kHighScore, Entries(0, 10));
    m.GetLeaderboardLoadMore(0);
    EXPECT_EQ(starts().back(), 10);
}

TEST_F(LeaderboardViews, AToughestPlayerLoadMoreChangesTheSharedLabelWhileTheOtherTabIsShown) {
    PlayfabManager& m = Open();
    Page(kHighScore, Entries(0, 10));
    Page(kExperience, Entries(0, 10));
    m.UpdatePositionCurrentSelectedTopScorer();
    m.GetLeaderboardToughestPlayerLoadMore(0);
    Page(kExperience, Entries(10, 4));
    EXPECT_EQ(m.textTotalPlayer->text, "Top 20");
    // Each board keeps its own total: 10 + 4 here, while the other stays at 10. The four entries
    // are less than a full page, so this board's button goes away.
    EXPECT_EQ(m.totalPlayerInLeaderboardToughestPlayer, 14);
    EXPECT_EQ(m.totalPlayerInLeaderboard, 10);
    EXPECT_FALSE(m.goBtnLoadMoreToughestPlayer->activeSelf());
    EXPECT_TRUE(debugLog().Contains(
        "goParentPlayerScoreLeaderboardToughestPlayer.transform.childCount = 14"));
}

TEST_F(LeaderboardViews, TheTabsSwapTheirOrderAndPanelsAndASecondPressChangesNothing) {
    PlayfabManager& m = Open();
    GameObject& tabs = Find("Leaderboard/Tabs");
    auto order = [&] { return tabs.GetChild(0).name + "|" + tabs.GetChild(1).name; };
    // No tab has been pressed yet, and the flag already stands for the toughest tab; pressing that
    // one therefore leaves the order alone.
    EXPECT_FALSE(m.flagCurrentSelectedTopScorer);
    m.UpdatePositionCurrentSelectedTopToughest();
    EXPECT_EQ(order(), "Top Scorer Tab|Toughest Tab") << "the toughest tab counts as chosen";

    // The chosen tab moves to the last place and grows to 1.05. The second round proves that
    // pressing it again neither swaps the tabs back nor scales it twice.
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        m.UpdatePositionCurrentSelectedTopScorer();
        EXPECT_EQ(order(), "Toughest Tab|Top Scorer Tab");
        EXPECT_FLOAT_EQ(m.goBtnTopScorer->localScale.x, 1.05f);
        EXPECT_FLOAT_EQ(m.goBtnTopToughest->localScale.x, 1.0f);
        EXPECT_TRUE(m.goParentTopScorer->activeSelf());
        EXPECT_TRUE(m.goParentGroupPlayerScoreLeaderboardAroundPlayer->activeSelf());
        EXPECT_FALSE(m.goParentTopToughest->activeSelf());
        EXPECT_FALSE(m.goParentGroupLeaderboardAroundPlayerToughestPlayer->activeSelf());
    }
    m.UpdatePositionCurrentSelectedTopToughest();
    EXPECT_EQ(order(), "Top Scorer Tab|Toughest Tab");
    EXPECT_FLOAT_EQ(m.goBtnTopToughest->localScale.y, 1.05f);
    EXPECT_TRUE(m.goParentTopToughest->activeSelf());
    EXPECT_FALSE(m.goParentTopScorer->activeSelf());
}

TEST_F(LeaderboardViews, ALoginTakesOverTheServiceNameUnlessTheChildChoseOneOffline) {
    struct Case {
        const char* what;
        bool unsent;
        const char* stored;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"the service's name wins", false, "Bobo", {"Bobo", "Bobo"}},
        {"a name chosen offline wins", true, "Ayu", {"Ayu"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        backend().SetLoggedIn(false);
        preferences().SetString("Player Username", "Ayu");
        if (c.unsent) {
            // Marks the stored name as one the service has not had yet; with the mark set, the
            // login must send "Ayu" and ignore the "Bobo" that comes back.
            preferences().SetInt(PlayfabManager::kUnsentNameKey, 1);
        }
        // Taken before Open, so that every name sent during the login is counted.
        const std::size_t before = backend().requests().size();
        PlayfabManager& m = Open();
        EXPECT_TRUE(debugLog().Contains("Player not login. Call login function"));
        const std::size_t login = Last("LoginWithCustomID");
        EXPECT_EQ(backend().requests()[login].customId, services().InstallId());
        EXPECT_TRUE(backend().requests()[login].createAccount);
        backend().Succeed(login, "ME", std::string("Bobo"));
        engine.Advance(1);
        EXPECT_EQ(m.loggedInPlayfabId, "ME");
        EXPECT_EQ(preferences().GetString("Player Username"), c.stored);
        std::vector<std::string> names;
        for (std::size_t i = before; i < backend().requests().size(); ++i) {
            if (backend().requests()[i].call == "UpdateUserTitleDisplayName") {
                names.push_back(backend().requests()[i].displayName);
            }
        }
        EXPECT_EQ(names, c.names);
        // The cases share one set of preferences, so the mark is removed to keep it from reaching
        // a later case.
        preferences().DeleteKey(PlayfabManager::kUnsentNameKey);
    }
}

TEST_F(LeaderboardViews, WhileNotLoggedInANameWaitsForTheLoginAndAStatisticWaitsInTheOutbox) {
    preferences().SetString("Player Username", "Ayu");
    PlayfabManager& m = Open();
    // Switched off only after Open, so the scene itself was set up while logged in and just the
    // calls below meet the missing login.
    backend().SetLoggedIn(false);
    const std::size_t before = backend().requests().size();
    EXPECT_NO_THROW(m.SubmitPlayerName(std::string("Ayu")));
    EXPECT_TRUE(preferences().HasKey(PlayfabManager::kUnsentNameKey));
    // The exception does not mean the points are lost: they go into the outbox before the caller
    // hears of it, as the pending 3 at the end shows.
    EXPECT_THROW(m.SendLeaderboardToughestPlayer(3), NotLoggedInError);
    EXPECT_THROW(m.GetLeaderboard(), NotLoggedInError);
    EXPECT_THROW(m.GetLeaderboardLoadMore(0), NotLoggedInError);
    // The refused press must not count, or the next one after a login would skip a page.
    EXPECT_EQ(m.currentIndexLoadMore, 0);
    EXPECT_EQ(backend().requests().size(), before);
    EXPECT_EQ(StatisticOutbox::Run().Pending(kExperience), 3);
}

}  // namespace
}  // namespace zalvoria
