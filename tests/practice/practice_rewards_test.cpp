// The practice's rewards: experience, the solved list and count, the experience board, the
// completion panel's compliment, the reveal for gems and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "leaderboard/statistic_outbox.h"
#include "leaderboard/stored_player_name.h"
#include "levels/level_selection_unlock.h"
#include "platform/backend/recording_backend.h"
#include "platform/failing_file_calls.h"
#include "platform/failing_vfs.h"
#include "platform/storage/int_list_file.h"
#include "platform/temp_folder.h"
#include "practice/gameplay_controller.h"
#include "practice/self_check_run.h"
#include "practice_test_support.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_manager.h"

namespace zalvoria {
namespace {

// A set of `n` questions, each answered 2.
std::string Set(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += (i ? "\n" : "") + std::string("1 + 1 = 2");
    }
    return text;
}

class RewardsTest : public testing::PracticeTest {
protected:
    RewardsTest() { installed.services.folders.persistent = folder.path; }

    // Opens the set at question `number` (from 1) and answers it by typing.
    GameplayController& SolveQuestion(int number, int questions = 300) {
        prefs().SetInt(kIndexKey, number - 1);
        GameplayController& g = OpenSet(Set(questions));
        debugLog().Clear();
        Type("2");
        Press("Return");
        return g;
    }
    std::vector<std::int32_t> StoredList() {
        return ReadIntList(folder.path / "test set.dat").values;
    }
    int Exp() { return prefs().GetInt("player exp"); }
    std::string Text(const std::string& path) { return LabelText(path); }
    bool FirstTimeShown() { return Find("Canvas/Panel Complete/First Time").activeSelf(); }

    testing::TempFolder folder;
};

TEST_F(RewardsTest, AFirstSolveEarnsTheQuestionsNumberAndARepeatOnePoint) {
    struct Case {
        int question;
        int points;
        bool first;
        std::vector<std::int32_t> list;  // the solved list afterwards
    };
    const Case cases[] = {
        {1, 1, true, {0}},
        {250, 250, true, {0, 249}},
        {1, 1, false, {0, 249}},  // a later visit to a solved question
        {2, 2, true, {0, 249, 1}},
    };
    int total = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        GameplayController& g = SolveQuestion(c.question);
        total += c.points;
        EXPECT_EQ(Exp(), total) << "stored when the answer is checked";
        EXPECT_EQ(Text("Canvas/Panel Complete/Exp"), "Exp +" + std::to_string(c.points));
        EXPECT_EQ(FirstTimeShown(), c.first);
        EXPECT_EQ(StoredList(), c.list) << "the solve is on the disk at once";
        EXPECT_EQ(PlayerExpManager::Instance().playerExp, total);
        EXPECT_FALSE(g.panelComplete->activeSelf());
        RunTo(Now() + 0.5);
        EXPECT_TRUE(g.panelComplete->activeSelf());
    }
}

TEST_F(RewardsTest, TheCheckingToolEarnsNothingAndWritesNoSolvedList) {
    prefs().SetInt(kIndexKey, 0);
    OpenSet(Set(3), {Operators::add, false, true, true});
    std::ostringstream out, err;
    EXPECT_EQ(RunSelfCheck(engine, "s.txt", out, err), 0);
    EXPECT_EQ(out.str(), "s.txt: 3 questions, all right\n");
    EXPECT_EQ(Exp(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "test set.dat"));
}

TEST_F(RewardsTest, CheckingASolvedQuestionAgainPaysNothingMore) {
    GameplayController& g = SolveQuestion(5);
    EXPECT_EQ(Exp(), 5);
    g.CheckAnswer();
    Press("Return");
    RunTo(Now() + 1.0);
    EXPECT_EQ(Exp(), 5);
    EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{4}));
    // Moving on and coming back to it later is a repeat: one point.
    Press("Return");
    RunTo(Now() + 2.0);
    g.currentQuestionIndex = 3;
    g.NextQuestion(0);
    RunTo(Now() + 1.0);
    Type("2");
    Press("Return");
    EXPECT_EQ(Exp(), 6);
}

TEST_F(RewardsTest, TheComplimentNamesThePlayerAndKeepsItsBlankWithoutAName) {
    struct Case {
        const char* name;  // nullptr: never stored
        const char* line;
    };
    const Case cases[] = {
        {nullptr, "Great job , your answer is correct!"},
        {"Ana", "Great job Ana, your answer is correct!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        prefs().DeleteAll();
        if (c.name) {
            prefs().SetString(kPlayerNameKey, c.name);
        }
        GameplayController& g = OpenSet(Set(3));
        g.complimentWords = {"Great job"};
        Type("2");
        Press("Return");
        RunTo(Now() + 0.6);
        EXPECT_EQ(Text("Canvas/Panel Complete/Congratulation"), c.line);
    }
}

TEST_F(RewardsTest, TheComplimentIsOneOfTheAuthoredWords) {
    GameplayController& g = SolveQuestion(1);
    RunTo(Now() + 0.6);
    const std::string line = Text("Canvas/Panel Complete/Congratulation");
    bool known = false;
    for (const auto& word : g.complimentWords) {
        known = known || line == word + " , your answer is correct!";
    }
    EXPECT_TRUE(known) << line;
}

TEST_F(RewardsTest, ARevealWithJustEnoughGemsLeavesNoneAndPaysTheFullReward) {
    prefs().SetInt("Total Gem", 2);
    prefs().SetInt(kIndexKey, 9);
    GameplayController& g = OpenSet(Set(20));
    g.panelSolve->SetActive(true);
    g.SolveQuestionUsingDiamond(2);
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 0);
    EXPECT_EQ(prefs().GetInt("Total Gem"), 0);
    EXPECT_EQ(Mark(), "tick");
    EXPECT_EQ(Exp(), 10) << "a first solve, bonus included";
    EXPECT_FALSE(g.panelSolve->activeSelf());
    // Asking again for the same question costs nothing more.
    prefs().SetInt("Total Gem", 5);
    GemManager::Instance().IncreaseGem(5);
    g.SolveQuestionUsingDiamond(2);
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 5);
}

TEST_F(RewardsTest, ARevealWithTooFewGemsChangesNothingButShakesTheCounter) {
    prefs().SetInt("Total Gem", 1);
    GameplayController& g = OpenSet(Set(3));
    g.panelSolve->SetActive(true);
    debugLog().Clear();
    GameObject& counter = Find("Canvas/Gems");
    const Vec2 rest = counter.localPosition;
    g.SolveQuestionUsingDiamond(2);
    EXPECT_TRUE(LogHas("not enough gem/diamond"));
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 1);
    EXPECT_EQ(prefs().GetInt("Total Gem"), 1);
    EXPECT_EQ(Mark(), "hidden");
    EXPECT_EQ(Exp(), 0);
    EXPECT_TRUE(g.panelSolve->activeSelf()) << "the panel stays as it was";
    bool shook = false;
    for (int f = 0; f < 10; ++f) {
        Frames(1);
        shook = shook || counter.localPosition.x != rest.x;
    }
    EXPECT_TRUE(shook);
    Frames(30);
    EXPECT_EQ(counter.localPosition, rest);
}

TEST_F(RewardsTest, TheBoardGetsTheNameAndThePointsJustEarned) {
    auto board = std::make_unique<RecordingBackend>(/*loggedIn=*/true);
    RecordingBackend& recorded = *board;
    installed.services.backend = std::move(board);
    prefs().SetString(kPlayerNameKey, "Ana");
    SolveQuestion(7);
    const auto names = recorded.Calls("UpdateUserTitleDisplayName");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].displayName, "Ana");
    const auto sent = recorded.Calls("UpdatePlayerStatistics");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].statistic, "ExperienceTotalScore");
    EXPECT_EQ(sent[0].value, 7) << "the amount earned, not the total";
}

TEST_F(RewardsTest, OfflineTheRewardTheSolveAndThePanelStillFollowAndThePointsWait) {
    GameplayController& g = SolveQuestion(3);  // the default client is offline
    EXPECT_EQ(Exp(), 3);
    EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{2}));
    RunTo(Now() + 0.6);
    EXPECT_TRUE(g.panelComplete->activeSelf());
    // The points wait for the next login rather than being lost.
    EXPECT_EQ(StatisticOutbox::Run().Pending("ExperienceTotalScore"), 3);
}

TEST_F(RewardsTest, TheWayBackLeadsToWhereTheSetWasPicked) {
    engine.scenes().Register("menu-add", [](World& w) { w.Create("Menu"); });
    for (const char* how : {"button", "back key"}) {
        SCOPED_TRACE(how);
        OpenSet(Set(3));
        if (std::string(how) == "button") {
            ASSERT_TRUE(Input::Tap(Find("Canvas/Back")));
        } else {
            engine.input().Key("Escape");
        }
        Frames(2);
        EXPECT_EQ(engine.scenes().activeSceneName(), "menu-add");
    }
}

// The rewards kept in a store on disk, under fault seams: the store's file system and the
// solved list's writer can each be made to fail, and the game started again on what is stored.
class RewardSavesTest : public RewardsTest {
protected:
    RewardSavesTest() { Restart(); }

    // The game started again: the store opened afresh from its file (the scene is opened by
    // the test).
    void Restart() {
        installed.services.preferences.reset();
        installed.services.preferences = PreferenceStore::Open(folder.path / "prefs.sqlite");
        ASSERT_NE(installed.services.preferences, nullptr);
    }
    // Opens the set at question `number` (from 1) as it stands after a restart.
    GameplayController& Reopen(int number) {
        Restart();
        prefs().SetInt(kIndexKey, number - 1);
        return OpenSet(Set(20));
    }
    bool HasKey(const std::string& key) { return prefs().HasKey(key); }

    testing::FailingVfs vfs;  // passes everything through until told otherwise
};

// A solve is several writes (the points, the board's outbox, the solved count, the solve noted
// for the solved list): a disk that stops taking writes among them keeps all of them or none,
// never the points without the rest. The solved list's file follows only a save that was made,
// so a solve not kept is a first solve again, and a kept one is never paid as one again.
TEST_F(RewardSavesTest, ASolvesWritesAreKeptAllOrNoneWhenTheDiskStopsAmongThem) {
    // How many writes the file system sees for one value saved alone.
    vfs.faults.writesLeft = 1000;
    prefs().SetInt("probe", 1);
    const int one = 1000 - vfs.faults.writesLeft;
    vfs.FailWrites(false);
    ASSERT_GT(one, 0);
    for (const int left : {0, one, 2 * one, 3 * one}) {
        SCOPED_TRACE(left);
        std::filesystem::remove(folder.path / "test set.dat");
        Reopen(1);
        prefs().DeleteAll();
        Reopen(5);
        vfs.faults.writesLeft = left;
        Type("2");
        Press("Return");
        vfs.FailWrites(false);
        EXPECT_TRUE(LogHas("correct answer"));
        RunTo(Now() + 0.6);
        EXPECT_EQ(Text("Canvas/Panel Complete/Experience/Total/Value"), std::to_string(Exp()))
            << "the total shown is the one kept";
        const std::string earned = Text("Canvas/Panel Complete/Exp");
        GameObject* badge = engine.world().Find("Canvas/Panel Complete/First Time");
        const bool firstSolveShown = badge != nullptr && badge->activeInHierarchy();

        Reopen(5);
        const bool paid = Exp() == 5;
        EXPECT_TRUE(paid || Exp() == 0) << Exp();
        // A solve not kept is never shown as kept.
        EXPECT_EQ(earned, paid ? "Exp +5" : "Not saved");
        EXPECT_EQ(firstSolveShown, paid);
        EXPECT_EQ(HasKey("Leaderboard Outbox ExperienceTotalScore"), paid);
        EXPECT_EQ(StoredList(), paid ? std::vector<std::int32_t>{4} : std::vector<std::int32_t>{});
        EXPECT_FALSE(HasKey("test set Unsaved Solves"));
        Type("2");
        Press("Return");
        EXPECT_EQ(Text("Canvas/Panel Complete/Exp"), paid ? "Exp +1" : "Exp +5");
    }
}

// The solved list is a file of its own, written after the store has saved the solve's points.
// When its write, sync or rename fails (or the game stops before it), the store still has the
// solve: the next start puts it into the file, and the points are not paid a second time.
TEST_F(RewardSavesTest, ASolveTheListFileMissedIsTakenBackAtTheNextStartAndNotPaidAgain) {
    using Kind = testing::FailingFileCalls::Kind;
    for (const Kind kind : {Kind::write, Kind::sync, Kind::rename}) {
        SCOPED_TRACE(int(kind));
        Reopen(1);
        prefs().DeleteAll();
        std::string error;
        ASSERT_TRUE(WriteIntList(folder.path / "test set.dat", {0}, error)) << error;
        {
            testing::FailingFileCalls calls;
            calls.Fail(kind);
            SolveQuestion(5, 20);
            EXPECT_GT(calls.failed, 0);
        }
        bool said = false;
        for (const auto& line : debugLog().lines()) {
            said = said || line.find("cannot save the solved list") != std::string::npos;
        }
        EXPECT_TRUE(said);
        EXPECT_EQ(Exp(), 5);
        EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0})) << "the old list, whole";
        EXPECT_TRUE(std::filesystem::exists(folder.path / "test set.dat"));
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            EXPECT_EQ(entry.path().filename().string().find("test set.dat.tmp"), std::string::npos)
                << "a temporary was left: " << entry.path();
        }

        Reopen(5);
        EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0, 4}));
        EXPECT_FALSE(HasKey("test set Unsaved Solves"));
        Type("2");
        Press("Return");
        EXPECT_EQ(Exp(), 6) << "a repeat: 1 point";
        EXPECT_EQ(Text("Canvas/Panel Complete/Exp"), "Exp +1");
    }
}

// The gems for a revealed answer and the answer's solve are one save. A game stopped before the
// child saw the answer (before the completion panel came) shows it written in when the question
// is opened again, charging nothing and paying nothing again: typed in it is a repeat, and the
// reveal is free there. Once seen, the question is like any other; a disk that refuses the save
// keeps the gems.
TEST_F(RewardSavesTest, ABoughtAnswerNeverSeenIsShownAgainWithoutAnotherCharge) {
    prefs().SetInt("Total Gem", 5);
    GameplayController& bought = Reopen(10);
    EXPECT_EQ(Text("Canvas/Reveal/Price/Value"), "2");
    EXPECT_EQ(Text("Canvas/Panel Solve/Cost"), "It costs 2 gems.");
    bought.SolveQuestionUsingDiamond(2);
    EXPECT_EQ(prefs().GetInt("Total Gem"), 3);
    EXPECT_EQ(Exp(), 10);

    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed in" : "revealed again");
        GameplayController& again = Reopen(10);
        RunTo(3);
        EXPECT_TRUE(LogHas("showing the answer bought for question 10 again"));
        ASSERT_TRUE(again.cloneAns);
        EXPECT_EQ(again.cloneAns->alpha, 1.0f) << "the answer is written in";
        EXPECT_EQ(Text("Canvas/Reveal/Price/Value"), "0") << "the help says it is free";
        EXPECT_EQ(Text("Canvas/Panel Solve/Cost"), "It is free: you bought it before.");
        EXPECT_FALSE(again.solved());
        if (typed) {
            Type("2");
            Press("Return");
        } else {
            again.SolveQuestionUsingDiamond(2);
        }
        EXPECT_TRUE(again.solved());
        EXPECT_EQ(prefs().GetInt("Total Gem"), 3);
        EXPECT_EQ(Exp(), typed ? 11 : 12) << "a repeat, 1 point";
        if (typed) {
            // Stopped again before the panel: still bought, still not seen.
            continue;
        }
        RunTo(Now() + 0.6);
        EXPECT_TRUE(again.panelComplete->activeSelf());
    }
    Reopen(10);
    EXPECT_EQ(Text("Canvas/Reveal/Price/Value"), "2");
    EXPECT_EQ(Text("Canvas/Panel Solve/Cost"), "It costs 2 gems.");
    Type("3");
    Press("Return");
    EXPECT_EQ(Mark(), "cross") << "seen once the panel came: a question like any other";

    vfs.FailWrites(true);
    controller().SolveQuestionUsingDiamond(2);
    vfs.FailWrites(false);
    EXPECT_GT(vfs.faults.failed, 0);
    RunTo(Now() + 0.6);
    EXPECT_EQ(Text("Canvas/Gems/Value"), "3") << "the balance shown is the one kept";
    EXPECT_EQ(Text("Canvas/Panel Complete/Experience/Total/Value"), "12");
    debugLog().Clear();
    Reopen(10);
    EXPECT_FALSE(LogHas("showing the answer bought for question 10 again"));
    EXPECT_EQ(prefs().GetInt("Total Gem"), 3);
    EXPECT_EQ(Exp(), 12);
}

}  // namespace
}  // namespace zalvoria
