#include <gmock/gmock.h>

#include "competition_test_support.h"
#include "leaderboard/display_name_rule.h"
#include "leaderboard/name_check.h"
#include "leaderboard/player_info.h"
#include "leaderboard/playfab_manager.h"
#include "leaderboard/statistic_outbox.h"

namespace zalvoria::testing {
namespace {

// Every line has the answer 7, so typing 7 is right whichever line an enemy has drawn.
const std::vector<std::string> kSevens{"3 + 4 = 7", "5 + 2 = 7", "6 + 1 = 7"};

// Runs with the physics world, so an enemy that reaches the line ends the run.
class RunEnd : public CompetitionTest {
protected:
    // `enemies` out and held still at the top, out of sight, the run going on.
    void OpenHeld(int enemies, int total = -1) {
        Open({WaveOf(kSevens, total < 0 ? enemies : total)}, true);
        ASSERT_TRUE(WaitForEnemies(enemies));
        Frames(1);
        Hold();
        for (int p = 0; p < enemies; ++p) {
            PlaceAt(p, 300);
        }
    }
    // Puts enemy `p` onto the line and lets the physics step find it.
    void IntoTheLine(int p) {
        PlaceAt(p, 40);
        Frames(1);
    }
    void TypeName(const std::string& field, const std::string& name) {
        Tap(field);
        engine.input().Text(name);
        Frames(1);
    }
    // A run that ends with 120 points, a new high score.
    void EndWithHighScore() {
        OpenHeld(2);
        PlaceAt(0, 120);
        Answer("7");
        Seconds(0.35);
        IntoTheLine(1);
        Seconds(1);
    }
    // A run that has ended, its change-name panel open; the gems the player has then.
    int OpenChangeName() {
        OpenHeld(1);
        IntoTheLine(0);
        Seconds(1);
        const int gems = Gems();
        Tap("Canvas/Panel Complete/Change Name");
        return gems;
    }
};

TEST_F(RunEnd, TheFirstEnemyToReachTheLineEndsTheRunAndWalksOverToThePlayer) {
    Open({WaveOf(kSevens, 3)}, true);
    // Gives up after 3600 frames, a minute of play, so a run that never ends fails at the
    // assertion below and does not hang.
    for (int i = 0; i < 60 * 60 && !c().flagGameOver; ++i) {
        Frames(1);
    }
    ASSERT_TRUE(c().flagGameOver);
    EXPECT_EQ(LogCount("game over"), 1);
    EXPECT_TRUE(debugLog().Contains("enemy met Destroyer"));
    GameObject& through = Enemy(0);
    // The enemy swaps its look on passing the line: its first three children are switched off and
    // the fourth is switched on.
    for (int child = 0; child < 3; ++child) {
        EXPECT_FALSE(through.GetChild(child).activeSelf()) << child;
    }
    EXPECT_TRUE(through.GetChild(3).activeSelf());
    // Remembered before the walk, to show that the enemy moves sideways only: its x comes to match
    // the player's while its height stays the same.
    const float height = through.localPosition.y;
    Seconds(5);
    EXPECT_NEAR(c().ToWorld(through.position()).x, c().ToWorld(c().goPlayer->position()).x, 1e-3);
    EXPECT_FLOAT_EQ(through.localPosition.y, height);
    EXPECT_TRUE(Shown("Canvas/Panel Complete"));
    EXPECT_EQ(Plays("game over"), 1);
}

TEST_F(RunEnd, ARunEndsOnceAndNoEnemyComesOutAfterIt) {
    // Two enemies out of six are out, so four could still come if the end did not stop them.
    OpenHeld(2, 6);
    // Both enemies stand on the line in the same physics step. That gives two meetings in the log
    // but a single game over, a single sound and a single request.
    PlaceAt(0, 40);
    PlaceAt(1, 40);
    Frames(1);
    ASSERT_TRUE(c().flagGameOver);
    Seconds(30);
    EXPECT_EQ(LogCount("enemy met Destroyer"), 2);
    EXPECT_EQ(LogCount("game over"), 1);
    EXPECT_EQ(Plays("game over"), 1);
    EXPECT_EQ(EnemyCount(), 2);
    // The run's end asked for the player's place once.
    EXPECT_EQ(board().Calls("GetLeaderboardAroundPlayer").size(), 1u);
}

TEST_F(RunEnd, ProjectilesInFlightLandBeforeTheScoreIsCheckedAgainstTheHighScore) {
    OpenHeld(2);
    PlaceAt(0, 200);
    Answer("7");
    ASSERT_EQ(c().projectilesInFlight(), 1);
    IntoTheLine(1);
    ASSERT_TRUE(c().flagGameOver);
    EXPECT_FALSE(c().runSettled());
    Seconds(0.35);
    EXPECT_TRUE(c().runSettled());
    EXPECT_EQ(score().textScoreGameOver->text, "200");
    EXPECT_EQ(prefs().GetInt("High Score"), 200);
    EXPECT_TRUE(Shown("Canvas/Panel New High Score"));
    // Answers after the end change nothing, not even the typed text.
    c().EnterNumber("7");
    Press("Return");
    EXPECT_EQ(c().typed.text, "7");
}

TEST_F(RunEnd, OnlyAScoreAboveTheHighScoreIsANewHighScore) {
    struct Case {
        int stored;
        bool newBest;
    };
    // The score is 200 in each round, so the stored values test the boundary: an equal 200 is no
    // new best, while 199 is beaten by one point.
    for (const Case& k : {Case{200, false}, Case{199, true}, Case{0, true}}) {
        SCOPED_TRACE(k.stored);
        prefs().SetInt("High Score", k.stored);
        prefs().SetString("Player Username", "Ann");
        OpenHeld(2);
        PlaceAt(0, 200);
        Answer("7");
        // Lets the projectile land first, so this run's score is complete before the end, unlike
        // in the test above.
        Seconds(0.35);
        IntoTheLine(1);
        Seconds(1);
        EXPECT_EQ(prefs().GetInt("High Score"), k.newBest ? 200 : k.stored);
        EXPECT_EQ(Shown("Canvas/Panel New High Score"), k.newBest);
        EXPECT_TRUE(Shown("Canvas/Panel Complete"));
        if (k.newBest) {
            // The panel shows the score, and the name can be typed at once.
            EXPECT_EQ(score().textNewHighScore->text, "200");
            EXPECT_EQ(score().goInputFieldName->text, "Ann");
            EXPECT_TRUE(score().goInputFieldName->focused);
        }
    }
}

TEST_F(RunEnd, TheNameOfANewHighScoreIsStoredAndSentAndTheRankShown) {
    OpenHeld(2);
    PlaceAt(0, 120);
    Answer("7");
    Seconds(0.35);
    IntoTheLine(1);
    Seconds(1);
    ASSERT_TRUE(Shown("Canvas/Panel New High Score"));
    TypeName("Canvas/Panel New High Score/Name", "Zoe");
    Tap("Canvas/Panel New High Score/OK");
    EXPECT_EQ(prefs().GetString("Player Username"), "Zoe");
    EXPECT_FALSE(Shown("Canvas/Panel New High Score"));
    EXPECT_EQ(Text("Canvas/Best Counter/Value"), "120");
    ASSERT_EQ(board().Calls("UpdateUserTitleDisplayName").size(), 1u);
    EXPECT_EQ(board().Calls("UpdateUserTitleDisplayName")[0].displayName, "Zoe");
    ASSERT_EQ(board().Calls("UpdatePlayerStatistics").size(), 1u);
    EXPECT_EQ(board().Calls("UpdatePlayerStatistics")[0].statistic, "CompetitionHighScore");
    EXPECT_EQ(board().Calls("UpdatePlayerStatistics")[0].value, 120);
    // The place is asked for once the service has taken the high score: the player is third.
    const std::size_t places = board().Calls("GetLeaderboardAroundPlayer").size();
    Frames(3);
    EXPECT_EQ(board().Calls("GetLeaderboardAroundPlayer").size(), places);
    ASSERT_EQ(board().requests().back().call, "UpdatePlayerStatistics");
    board().Succeed(board().requests().size() - 1);
    Frames(2);
    ASSERT_EQ(board().Calls("GetLeaderboardAroundPlayer").size(), places + 1);
    PlayfabManager::Instance().loggedInPlayfabId = "PLAYER1";  // as the login said
    board().AnswerPage(board().requests().size() - 1, {{2, "Zoe", "PLAYER1", 120}});
    Frames(1);
    EXPECT_EQ(Text("Canvas/Panel Complete/Rank/Value"), "3");
    EXPECT_EQ(PlayfabManager::Instance().currentRank, 3);
}

// A run that scored nothing: a kind word, and no place (the service answers with the entry
// nearest the player, another player's, which is not the player's place).
TEST_F(RunEnd, ARunOfNoPointsIsCheeredAndGetsNoOneElsesPlace) {
    OpenHeld(1);
    PlayfabManager::Instance().loggedInPlayfabId = "PLAYER1";
    IntoTheLine(0);
    Seconds(1);
    ASSERT_TRUE(Shown("Canvas/Panel Complete"));
    EXPECT_EQ(Text("Canvas/Panel Complete/Heading"), Score::kNoScoreHeading);
    ASSERT_FALSE(board().Calls("GetLeaderboardAroundPlayer").empty());
    board().AnswerPage(board().requests().size() - 1, {{2, "Ann", "OTHER", 500}});
    Frames(1);
    EXPECT_EQ(Text("Canvas/Panel Complete/Rank/Value"), "-");
}

TEST_F(RunEnd, OfflineTheNameIsStillStoredAndTheRunPlaysOn) {
    board().SetLoggedIn(false);
    EndWithHighScore();
    TypeName("Canvas/Panel New High Score/Name", "Al");
    Tap("Canvas/Panel New High Score/OK");
    EXPECT_EQ(prefs().GetString("Player Username"), "Al  ");
    EXPECT_EQ(Text("Canvas/Best Counter/Value"), "120");
    // Nothing but the login tries the service; the high score waits for it in the outbox.
    EXPECT_TRUE(board().Calls("UpdateUserTitleDisplayName").empty());
    EXPECT_TRUE(board().Calls("UpdatePlayerStatistics").empty());
    EXPECT_EQ(StatisticOutbox::Run().Pending("CompetitionHighScore"), 120);
}

// The high score waits in the outbox from the moment it is stored. While its prompt is open it
// waits for the name; a prompt left unanswered (the game closed, another scene) lets it go at
// the next login, after the name.
TEST_F(RunEnd, ANewHighScoreWaitsInTheOutboxAndALeftPromptSendsItAtTheNextLogin) {
    prefs().SetString("Player Username", "Zoe");
    board().SetLoggedIn(false);
    EndWithHighScore();
    ASSERT_TRUE(Shown("Canvas/Panel New High Score"));
    EXPECT_EQ(prefs().GetInt("High Score"), 120);
    EXPECT_EQ(prefs().GetInt("Leaderboard Outbox CompetitionHighScore"), 120);
    // A login that comes while the prompt is open sends nothing of it yet.
    const auto login = [&] {
        for (std::size_t i = 0; i < board().requests().size(); ++i) {
            if (board().requests()[i].call == "LoginWithCustomID" &&
                !board().requests()[i].answered) {
                board().Succeed(i, "PLAYER1", "Zoe");
                Frames(1);
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(login());
    EXPECT_TRUE(board().Calls("UpdatePlayerStatistics").empty());
    // Left: the next start logs in and sends it after the name.
    board().SetLoggedIn(false);
    Open({WaveOf(kSevens, 1)});
    Frames(1);
    ASSERT_TRUE(login());
    std::vector<std::string> calls;
    for (const auto& r : board().requests()) {
        if (r.call == "UpdateUserTitleDisplayName") {
            calls.push_back("name " + r.displayName);
        } else if (r.call == "UpdatePlayerStatistics") {
            calls.push_back(r.statistic + " " + std::to_string(r.value));
        }
    }
    EXPECT_EQ(calls,
              (std::vector<std::string>{"name Zoe", "name Zoe", "CompetitionHighScore 120"}));
    EXPECT_THAT(board().Calls("UpdatePlayerStatistics").back().updateId,
                ::testing::MatchesRegex("[0-9a-f]{32}"));
}

// A name for the high score that the device refuses is not stored: the prompt comes back and
// says why in its place, and the high score still waits for a name.
TEST_F(RunEnd, ANameForTheHighScoreTheDeviceRefusesBringsThePromptBack) {
    prefs().SetString("Player Username", "Zoe");
    EndWithHighScore();
    const std::string prompt = Text("Canvas/Panel New High Score/Prompt");
    score().goInputFieldName->SetText("");
    TypeName("Canvas/Panel New High Score/Name", "\xE2\xA0\x80\xE2\xA0\x80\xE2\xA0\x80");
    Tap("Canvas/Panel New High Score/OK");
    EXPECT_TRUE(Shown("Canvas/Panel New High Score"));
    EXPECT_EQ(Text("Canvas/Panel New High Score/Prompt"), kNameShowsNothingText);
    EXPECT_EQ(prefs().GetString("Player Username"), "Zoe");
    EXPECT_TRUE(board().Calls("UpdatePlayerStatistics").empty());
    score().goInputFieldName->SetText("");
    TypeName("Canvas/Panel New High Score/Name", "Ann");
    Tap("Canvas/Panel New High Score/OK");
    EXPECT_FALSE(Shown("Canvas/Panel New High Score"));
    EXPECT_EQ(Text("Canvas/Panel New High Score/Prompt"), prompt);
    EXPECT_EQ(prefs().GetString("Player Username"), "Ann");
    ASSERT_EQ(board().Calls("UpdatePlayerStatistics").size(), 1u);
    EXPECT_EQ(board().Calls("UpdatePlayerStatistics")[0].value, 120);
}

TEST_F(RunEnd, ANewNameCostsOneGemEvenWhenItIsTheSameAndNothingWithoutOne) {
    prefs().SetString("Player Username", "Ann");
    const int before = OpenChangeName();
    ASSERT_TRUE(Shown("Canvas/Panel Change Name"));
    EXPECT_EQ(score().goInputFieldNewUsername->text, "Ann");
    Tap("Canvas/Panel Change Name/Change");
    EXPECT_EQ(Gems(), before - 1);
    EXPECT_EQ(prefs().GetString("Player Username"), "Ann");
    EXPECT_FALSE(Shown("Canvas/Panel Change Name"));

    // Without a gem the change is refused: the old name stays and the panel remains open.
    SpendAllGems();
    Tap("Canvas/Panel Complete/Change Name");
    TypeName("Canvas/Panel Change Name/Name", "x");
    Tap("Canvas/Panel Change Name/Change");
    EXPECT_EQ(prefs().GetString("Player Username"), "Ann");
    EXPECT_TRUE(Shown("Canvas/Panel Change Name"));
}

TEST_F(RunEnd, OfflineANewNameClosesItsPanelSoNoSecondGemIsSpent) {
    board().SetLoggedIn(false);
    const int before = OpenChangeName();
    TypeName("Canvas/Panel Change Name/Name", "Bea");
    Tap("Canvas/Panel Change Name/Change");
    EXPECT_EQ(prefs().GetString("Player Username"), "Bea");
    EXPECT_EQ(Gems(), before - 1);
    // The panel closes without a reply from the service, so the button cannot be tapped again for
    // a second gem.
    EXPECT_FALSE(Shown("Canvas/Panel Change Name"));
}

TEST_F(RunEnd, ANameAnotherPlayerHasGivesTheGemAndTheOldNameBack) {
    prefs().SetString("Player Username", "Ann");
    const int before = OpenChangeName();
    // Sets the whole text at once, replacing the name the field was filled with.
    score().goInputFieldNewUsername->SetText("Bo");
    Tap("Canvas/Panel Change Name/Change");
    EXPECT_EQ(Gems(), before - 1);
    EXPECT_EQ(prefs().GetString("Player Username"), "Bo  ");
    EXPECT_FALSE(Shown("Canvas/Panel Change Name"));
    const auto& requests = board().requests();
    // Starts at the size of the list, meaning not found. The loop has no break, so the latest
    // rename is the one that gets the failure.
    std::size_t rename = requests.size();
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (requests[i].call == "UpdateUserTitleDisplayName") {
            rename = i;
        }
    }
    ASSERT_LT(rename, requests.size());
    board().Fail(rename, {.kind = BackendError::Kind::final,
                          .httpStatus = 400,
                          .error = "NameNotAvailable",
                          .errorCode = 1058,
                          .report = "taken"});
    // The refusal shows in the game after a frame: the gem is back, the old name is stored again
    // and the panel is open with its message.
    Frames(1);
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(prefs().GetString("Player Username"), "Ann");
    ASSERT_TRUE(Shown("Canvas/Panel Change Name"));
    // The field offers the name as typed, without the spaces that were added for storing.
    EXPECT_EQ(score().goInputFieldNewUsername->text, "Bo");
    EXPECT_EQ(Text("Canvas/Panel Change Name/Message"), PlayerInfo::kNameTakenText);
}

TEST_F(RunEnd, TheEraseKeyLeavesTheEndOfRunPanelInSight) {
    OpenHeld(1);
    IntoTheLine(0);
    Seconds(1);
    ASSERT_TRUE(Shown("Canvas/Panel Complete"));
    Press("Delete");
    EXPECT_TRUE(Shown("Canvas/Panel Complete"));
}

TEST_F(RunEnd, EachCompletedWaveEarnsOneGemAtOnceAndARunAtMostFive) {
    std::vector<Wave> waves;
    // Seven waves go two past the limit of five, so waves 6 and 7 must leave the total at five
    // above the start.
    for (int i = 0; i < 7; ++i) {
        waves.push_back(WaveOf({"1 + 1 = 2"}, 1));
    }
    Open(std::move(waves));
    const int before = Gems();
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(WaitForEnemies(1));
        Frames(1);
        Answer("2");
        // Stored the moment the wave is done.
        EXPECT_EQ(prefs().GetInt("Total Gem"), before + std::min(n, 5));
        // Long enough for the half-second pause before the next wave to pass.
        Seconds(0.6);
    }
    EXPECT_EQ(score().textScoreCoinReceive->text, "5");
}

TEST(RunNames, TypedNamesAreSettledAsTheLeaderboardWantsThem) {
    Services services;
    ServicesScope scope(services);
    struct Case {
        std::string typed;
        std::string stored;  // "Player#" for a made-up one
    };
    // The zero-width spaces are stripped first, and a name left empty becomes a made-up one.
    // Ordinary spaces count as characters: one alone is replaced, two are padded to four. The
    // accented name has three characters but four bytes in UTF-8, and stays as it is.
    for (const Case& k :
         {Case{"", "Player#"}, Case{" ", "Player#"}, Case{"\u200b\u200b", "Player#"},
          Case{"Al", "Al  "}, Case{"  ", "    "}, Case{"Bob ", "Bob "},
          Case{"\u200bZoe\u200b", "Zoe"}, Case{"Émi", "Émi"}}) {
        SCOPED_TRACE(k.typed);
        const std::string name = ApplyDisplayNameRule(CleanTypedName(k.typed), random());
        if (k.stored == "Player#") {
            ASSERT_TRUE(name.starts_with("Player"));
            // Skips the six letters of "Player"; the rest must be a number from 0 to 9998.
            const int number = std::stoi(name.substr(6));
            EXPECT_GE(number, 0);
            EXPECT_LT(number, 9999);
        } else {
            EXPECT_EQ(name, k.stored);
        }
    }
}

TEST_F(RunEnd, TheWayBackLeadsHomeAndPlayAgainStartsAFreshRun) {
    // An empty scene is enough here, since only its name is checked after the way back.
    engine.scenes().Register("home", [](World&) {});
    OpenHeld(1);
    IntoTheLine(0);
    Seconds(1);
    ASSERT_TRUE(Shown("Canvas/Panel Complete"));
    Tap("Canvas/Panel Complete/Play Again");
    Frames(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), kCompetitionSceneName);
    EXPECT_FALSE(c().flagGameOver);
    EXPECT_EQ(c().textQuestion->text, "Wave 1");
    EXPECT_FALSE(Shown("Canvas/Panel Complete"));
    // Escape is the way back, during a run as after it.
    engine.input().Key("Escape");
    Frames(2);
    EXPECT_EQ(engine.scenes().activeSceneName(), "home");
}

}  // namespace
}  // namespace zalvoria::testing
