/*
 * Plays the home, settings, toys, review and folder problem scenes headless, by tapping objects
 * found by their paths, and checks what is left in the preferences, links, shares, backend
 * requests, sound and quit flag. A test loads a scene, taps or presses keys, and lets frames run
 * so that the change shows before it looks again. Several tests pass through the parent gate,
 * where a wrong answer starts a wait that has to run out before the next try. Tests that need
 * store links, or a folder problem, register a scene of their own with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "outreach/parent_gate.h"
#include "platform/audio/audio_source.h"
#include "platform/backend/recording_backend.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/ui/input.h"
#include "platform/ui/widgets.h"
#include "scenes/folder_problem_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/kit/kit.h"
#include "scenes/review_request.h"
#include "scenes/settings_scene.h"
#include "shell/button_scaling.h"
#include "shell/shell_test_support.h"
#include "shell/sound_controller.h"
#include "toys/memory_match_2d.h"

namespace zalvoria {
namespace {

// The game's scenes as the game registers them, headless.
class ShellScenesTest : public testing::ShellTest {
protected:
    // Runs before the body of each test, so a scene can be loaded by name at once. The options are
    // left at their defaults; the tests that need links or a problem text pass them to a scene
    // they register themselves.
    ShellScenesTest() { RegisterGameScenes(engine.scenes(), GameOptions{}); }

    // Throws where the world's own Find gives null, so a wrong path fails the test with the path
    // in the message. To check that an object is absent, call world().Find instead.
    GameObject& Find(const std::string& path) {
        GameObject* o = world().Find(path);
        if (!o) {
            throw std::runtime_error("no object " + path);
        }
        return *o;
    }
    // The ASSERT leaves only this helper, not the test that called it: after a hidden target the
    // frame is skipped and the calling test runs on. The same holds for Load.
    void Tap(const std::string& path) {
        ASSERT_TRUE(Input::Tap(Find(path))) << path << " is hidden";
        Frames(1);
    }
    bool Shown(const std::string& path) { return Find(path).activeInHierarchy(); }
    void Load(const char* scene) {
        ASSERT_TRUE(engine.scenes().LoadNow(scene));
        Frames(1);
    }

    // Being a member of the derived class, it is made after the engine it refers to and destroyed
    // before it.
    PhysicsWorld2D physics{engine};
};

TEST_F(ShellScenesTest, EveryNewScreenHasAWayBackAndEveryButtonShowsItsPress) {
    struct Case {
        const char* scene;
        const char* back;  // where its back button leads
    };
    const Case cases[] = {
        {"settings", "home"},
        {"toys", "home"},
        {"toy-lato", "toys"},
        {"toy-memory", "toys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Load(c.scene);
        int buttons = 0;
        // A std::function rather than auto, because the lambda has to call itself by name to go
        // down through the children.
        std::function<void(GameObject&)> visit = [&](GameObject& o) {
            if (o.GetComponent<Button>()) {
                ++buttons;
                EXPECT_NE(o.GetComponent<ButtonScaling>(), nullptr) << o.Path();
            }
            for (auto& child : o.children()) {
                visit(*child);
            }
        };
        visit(Find("Canvas"));
        // Keeps the check on the presses from passing on a screen where the walk met no buttons;
        // one alone is not enough either.
        EXPECT_GT(buttons, 1);
        // Escape takes the way back here, so the test needs no path to each scene's back button.
        engine.input().Key("Escape");
        Frames(2);
        EXPECT_EQ(engine.scenes().activeSceneName(), c.back);
    }
    EXPECT_EQ(Named("Sound Controller"), 1) << "one sound controller through every scene";
}

TEST_F(ShellScenesTest, HomeLeadsToTheSettingsAndTheToysAndEachVisitHomeCountsForTheReview) {
    Load("home");
    // The first load counts 1 and the two returns below bring it to 3; the stops at the settings
    // and the toys add nothing.
    EXPECT_EQ(preferences().GetInt("Review Counter"), 1);
    const std::pair<const char*, const char*> ways[] = {{"Settings", "settings"}, {"Toys", "toys"}};
    for (const auto& [button, scene] : ways) {
        SCOPED_TRACE(scene);
        Tap(std::string("Canvas/More/") + button);
        Frames(1);
        EXPECT_EQ(engine.scenes().activeSceneName(), scene);
        engine.input().Key("Escape");
        Frames(2);
        EXPECT_EQ(engine.scenes().activeSceneName(), "home");
    }
    EXPECT_EQ(preferences().GetInt("Review Counter"), 3) << "only the visits home count";
    EXPECT_EQ(world().Find("Canvas/Panel Review"), nullptr) << "no store page on this build";
}

TEST_F(ShellScenesTest, AStoreBuildsReviewRequestCountsAsFollowedOnlyOnceTheGateOpenedTheStore) {
    const std::string store = "https://store.example/zalvoria";
    // The link is captured by value, since the builder is kept by the scene list and runs again at
    // each load, twice in this test.
    engine.scenes().Register("with-store", [store](World& w) {
        BuildReviewRequest(w, kit::MakeCanvas(w), OutreachLinks{store, store, ""});
    });
    auto answerGate = [&](bool right) {
        auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
        // The wrong choice is the next index, wrapped at four: a correct index of 3 gives 0. The
        // buttons are named from 1, so that is tapped as "Answer 1".
        const int answer = right ? gate->correctIndex() : (gate->correctIndex() + 1) % 4;
        Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(answer + 1));
    };
    // Set just below the visit that asks, so one load makes it the 11th without ten loads before
    // it.
    preferences().SetInt("Review Counter", 10);
    Load("with-store");
    ASSERT_TRUE(Shown("Canvas/Panel Review")) << "the 11th visit";
    Tap("Canvas/Panel Review/Card/Rate");
    EXPECT_FALSE(Shown("Canvas/Panel Review"));
    answerGate(false);
    EXPECT_TRUE(Shown("Canvas/Wrong Answer"));
    // The wrong answer must leave both traces untouched: no link opened, and no key that would
    // mark the request as followed.
    EXPECT_TRUE(links->opened().empty());
    EXPECT_FALSE(preferences().HasKey("Review Clicked")) << "a child's tap asks again later";
    // The wait is asked of the class and not of one gate, so loading the scene again is not relied
    // on to end it. The extra tenth of a second carries the clock past its end.
    Seconds(ParentGate::WaitLeft() + 0.1);

    preferences().SetInt("Review Counter", 20);
    Load("with-store");
    ASSERT_TRUE(Shown("Canvas/Panel Review")) << "the 21st visit after that";
    Tap("Canvas/Panel Review/Card/Rate");
    answerGate(true);
    // Equality with a list of one also shows that the store was opened once, and not by the
    // earlier wrong answer.
    EXPECT_EQ(links->opened(), std::vector<std::string>{store});
    EXPECT_EQ(preferences().GetString("Review Clicked"), "Done");
}

TEST_F(ShellScenesTest, TheSettingsResetClearsProgressOnlyAfterYesAndTheGatesRightAnswer) {
    // One value that must go and two that must stay, so the end of the test can tell a reset of
    // the progress from a wipe of all the preferences.
    preferences().SetInt("player exp", 500);
    preferences().SetString("Player Username", "Aisyah");
    preferences().SetInt("Step By Step", 1);
    Load("settings");
    EXPECT_EQ(Find("Canvas/Player/Name").GetComponent<TextLabel>()->text, "Aisyah");
    Tap("Canvas/Reset/Reset Progress");
    ASSERT_TRUE(Shown("Canvas/Confirm Reset"));
    Tap("Canvas/Confirm Reset/Card/No");
    EXPECT_FALSE(Shown("Canvas/Confirm Reset"));

    Tap("Canvas/Reset/Reset Progress");
    Tap("Canvas/Confirm Reset/Card/Yes");
    ASSERT_TRUE(Shown("Canvas/Parent Gate"));
    // The pointer is kept for both tries, as the settings scene is not loaded again in between.
    auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
    const int wrong = (gate->correctIndex() + 1) % 4;
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(wrong + 1));
    EXPECT_TRUE(Shown("Canvas/Wrong Answer"));
    // Read after Yes but before a right answer: the confirmation by itself must not clear
    // anything.
    EXPECT_EQ(preferences().GetInt("player exp"), 500);
    Tap("Canvas/Wrong Answer/Card/OK");
    Seconds(ParentGate::WaitLeft() + 0.1);

    // A wrong answer drops the request, so the second try starts again from the reset button and
    // its confirmation.
    Tap("Canvas/Reset/Reset Progress");
    Tap("Canvas/Confirm Reset/Card/Yes");
    // The correct index is read again at this moment, so the test does not depend on the gate
    // asking the same question twice.
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(gate->correctIndex() + 1));
    EXPECT_TRUE(Shown("Canvas/Progress Cleared"));
    EXPECT_FALSE(preferences().HasKey("player exp"));
    // The reset leaves a starting amount here and does not merely remove keys; the test itself
    // stored no gems.
    EXPECT_EQ(preferences().GetInt("Total Gem"), 10);
    EXPECT_EQ(preferences().GetString("Player Username"), "Aisyah");
    EXPECT_EQ(preferences().GetInt("Step By Step"), 1) << "a child's way of working stays";

    Tap("Canvas/Progress Cleared/Card/OK");
    Tap("Canvas/Player/Change");
    Frames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "leaderboard") << "the name is changed there";
}

TEST_F(ShellScenesTest, AClassIsJoinedAndLeftFromTheSettingsBehindTheGateAndShownAtHome) {
    auto made = std::make_unique<RecordingBackend>(/*loggedIn=*/true);
    // The reference is taken before the move. Moving the unique_ptr empties made but leaves the
    // backend at the same address, so recorded stays valid while services owns it.
    RecordingBackend& recorded = *made;
    services.backend = std::move(made);
    preferences().SetString("Player Username", "Aisyah");
    Load("settings");
    EXPECT_FALSE(Shown("Canvas/Class"));
    Tap("Canvas/Server/Class");
    ASSERT_TRUE(Shown("Canvas/Class"));
    EXPECT_FALSE(Shown("Canvas/Class/Card/Joined"));
    Find("Canvas/Class/Card/Not Joined/Field/Text").GetComponent<InputField>()->SetText("KMNPQR");
    Tap("Canvas/Class/Card/Not Joined/Join");
    ASSERT_TRUE(Shown("Canvas/Parent Gate"));
    EXPECT_TRUE(recorded.requests().empty()) << "nothing leaves before the gate";
    auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(gate->correctIndex() + 1));
    // An ASSERT, because back() and the index size() - 1 below need at least one request to exist.
    ASSERT_EQ(recorded.Calls("class/join").size(), 1u);
    EXPECT_EQ(recorded.requests().back().classCode, "KMNPQR");
    // Answers the newest request by its index. The name comes from this answer and not from the
    // typed code, so "Class 3B" on the card shows that the reply was used.
    recorded.AnswerClass(recorded.requests().size() - 1, "Class 3B");
    Frames(1);
    EXPECT_EQ(Find("Canvas/Class/Card/Name").GetComponent<TextLabel>()->text, "Class: Class 3B");
    EXPECT_TRUE(Shown("Canvas/Class/Card/Joined/Leave"));
    Tap("Canvas/Class/Card/Close");
    EXPECT_FALSE(Shown("Canvas/Class"));

    Load("home");
    EXPECT_EQ(Find("Canvas/Class").GetComponent<TextLabel>()->text, "Class: Class 3B");

    // Loaded afresh, so the Leave button is found from the joined class as it is kept, not from
    // the card left open earlier.
    Load("settings");
    Tap("Canvas/Server/Class");
    Tap("Canvas/Class/Card/Joined/Leave");
    Tap("Canvas/Parent Gate/Card/Answer " +
        std::to_string(Find("Canvas/Parent Gate").GetComponent<ParentGate>()->correctIndex() + 1));
    ASSERT_EQ(recorded.Calls("class/leave").size(), 1u);
    // Looks the request up by its call name, since the list also holds the join and the leave need
    // not stand at a fixed index.
    for (std::size_t i = 0; i < recorded.requests().size(); ++i) {
        if (recorded.requests()[i].call == "class/leave") {
            recorded.Succeed(i);
        }
    }
    Frames(1);
    EXPECT_TRUE(Shown("Canvas/Class/Card/Not Joined"));
    Load("home");
    // Asks the world directly, because the fixture's Find would throw for the absence that is
    // expected here.
    EXPECT_EQ(world().Find("Canvas/Class"), nullptr);
}

TEST_F(ShellScenesTest, StoreSettingsInviteWithTheStoreLinkAndOpenTheParentsPageBehindTheGate) {
    const OutreachLinks pages{"https://store.example/zalvoria", "https://apps.example/zalvoria",
                              "https://zalvoria.example/parents"};
    engine.scenes().Register("store-settings", [pages](World& w) { BuildSettingsScene(w, pages); });
    Load("store-settings");
    // The invitation carries the store link: it passes the gate too.
    Tap("Canvas/Invite/Invite a Friend");
    ASSERT_TRUE(Shown("Canvas/Parent Gate"));
    auto* invited = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
    // The wrapped index is still counted from 0 and the button names from 1, hence the second + 1:
    // a correct index of 3 becomes 0 and taps "Answer 1".
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string((invited->correctIndex() + 1) % 4 + 1));
    Frames(1);
    EXPECT_TRUE(shares->requests().empty()) << "a wrong answer shares nothing";
    EXPECT_TRUE(Shown("Canvas/Wrong Answer"));
    Tap("Canvas/Wrong Answer/Card/OK");
    // A new question straight after the wrong answer would fall into the wait, so it is run out
    // first.
    Seconds(ParentGate::WaitLeft() + 0.1);
    Tap("Canvas/Invite/Invite a Friend");
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(invited->correctIndex() + 1));
    Frames(1);
    ASSERT_EQ(shares->requests().size(), 1u);
    // Three different links are given to the scene, so this tells the store link apart from the
    // other two.
    EXPECT_EQ(shares->requests()[0].link, pages.playStore);
    EXPECT_TRUE(shares->requests()[0].file.empty()) << "an invitation carries no picture";

    Tap("Canvas/Parents/For Parents");
    ASSERT_TRUE(Shown("Canvas/Parent Gate"));
    EXPECT_TRUE(links->opened().empty()) << "nothing opens before the gate is answered";
    auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
    Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(gate->correctIndex() + 1));
    // The whole list is compared, so it also shows that the invitation before it opened no page.
    EXPECT_EQ(links->opened(), std::vector<std::string>{pages.parents});
}

TEST_F(ShellScenesTest, TheSettingsSlidersAndSwitchDriveTheMusicThatPlaysOn) {
    // The toys come first so that the settings act on a sound controller that already lives, as
    // they do in play.
    Load("toys");
    Load("settings");
    auto& music = *Find("Canvas/Sound/Music Slider").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(music.value, 0.4f);
    music.SetValue(0.1f);
    SoundController& sound = *SoundController::Live();
    // Checked with no frame in between: setting the slider's value changes the volume at once.
    EXPECT_FLOAT_EQ(sound.audioSourceMusic->volume, 0.1f);
    Tap("Canvas/Sound/Music Switch");
    EXPECT_FALSE(sound.audioSourceMusic->isPlaying());
    EXPECT_EQ(Find("Canvas/Sound/Music Switch/Label").GetComponent<TextLabel>()->text,
              "Music: off");
    EXPECT_EQ(preferences().GetInt("Music Status"), 0);
    Load("toys");
    // The controller is asked for again after the load instead of using the old reference.
    EXPECT_FALSE(SoundController::Live()->audioSourceMusic->isPlaying()) << "it stays off";
}

TEST_F(ShellScenesTest, TheSettingsStepByStepSwitchIsStoredAndShowsWhereItStands) {
    Load("settings");
    // Finds the label at each call, since the loads below replace the scene and an old pointer
    // would dangle.
    const auto label = [&] {
        return Find("Canvas/Practice/Step By Step/Switch/Label").GetComponent<TextLabel>()->text;
    };
    EXPECT_EQ(label(), "Step by step: off");
    Tap("Canvas/Practice/Step By Step/Switch");
    EXPECT_EQ(label(), "Step by step: on");
    EXPECT_EQ(preferences().GetInt("Step By Step"), 1);
    // Leaving and coming back makes the scene build its label anew, so "on" must come from the
    // stored value.
    Load("home");
    Load("settings");
    EXPECT_EQ(label(), "Step by step: on");
    Tap("Canvas/Practice/Step By Step/Switch");
    EXPECT_EQ(preferences().GetInt("Step By Step"), 0);
}

TEST_F(ShellScenesTest, TheToysChooserOpensEachToyAndBothToysPlay) {
    Load("toys");
    Tap("Canvas/Memory match");
    Frames(1);
    ASSERT_EQ(engine.scenes().activeSceneName(), "toy-memory");
    auto* game = Find("Canvas/Cards").GetComponent<MemoryMatch2D>();
    int first = 0;
    int partner = 1;
    // Looks for the other card with card 1's value. The loop has no bound of its own and ends
    // because the values come in pairs: with 4, 2, 4 at the front, partner stops at 2 and "Card 3"
    // is tapped.
    while (game->cardValues[std::size_t(partner)] != game->cardValues[0]) {
        ++partner;
    }
    Tap("Canvas/Cards/Card " + std::to_string(first + 1));
    Tap("Canvas/Cards/Card " + std::to_string(partner + 1));
    EXPECT_EQ(Find("Canvas/Match Text").GetComponent<TextLabel>()->text, "Match!");
    EXPECT_FALSE(Shown("Canvas/Cards/Card 1"));
    Tap("Canvas/Shuffle");
    EXPECT_TRUE(Shown("Canvas/Cards/Card 1"));
    EXPECT_EQ(Find("Canvas/Match Text").GetComponent<TextLabel>()->text, "Find the pairs!");

    // The whole board, a wrong pair first: it turns back, then every pair leaves.
    const auto card = [&](int value, int nth) {
        // The count goes down only on a card whose value fits, as && skips nth-- for the others.
        // With value 2 at indexes 3 and 8, card(2, 1) passes index 3 and returns "Card 9".
        for (int i = 0; i < 12; ++i) {
            if (game->cardValues[std::size_t(i)] == value && nth-- == 0) {
                return "Canvas/Cards/Card " + std::to_string(i + 1);
            }
        }
        // No object has this path, so a tap on it throws in Find instead of passing quietly.
        return std::string("none");
    };
    Tap(card(0, 0));
    Tap(card(1, 0));
    EXPECT_EQ(Find("Canvas/Match Text").GetComponent<TextLabel>()->text, "No Match!");
    Tap(card(2, 0));
    EXPECT_EQ(Find(card(2, 0) + "/Picture").GetComponent<VectorImage>()->image, "card_back")
        << "no third card while a wrong pair is shown";
    // Gives the wrong pair time to turn back; until then further cards are refused and the round
    // below would lose its first tap.
    Frames(60);
    for (int value = 0; value < 6; ++value) {
        Tap(card(value, 0));
        Tap(card(value, 1));
    }
    EXPECT_EQ(Find("Canvas/Match Text").GetComponent<TextLabel>()->text, "You found them all!");
    EXPECT_EQ(Find("Canvas/Shuffle/Label").GetComponent<TextLabel>()->text, "Play again");
    Tap("Canvas/Shuffle");
    EXPECT_TRUE(Shown("Canvas/Cards/Card 1"));
    EXPECT_EQ(Find("Canvas/Shuffle/Label").GetComponent<TextLabel>()->text, "Shuffle");

    Load("toys");
    Tap("Canvas/Lato-lato");
    Frames(1);
    ASSERT_EQ(engine.scenes().activeSceneName(), "toy-lato");
    Frames(60);
    const Vec2 restingBall = Find("Canvas/Ball Left").position();
    // y grows downwards, so a larger y means lower on the screen.
    EXPECT_GT(restingBall.y, Find("Canvas/Handle").position().y + 300) << "hangs on its string";
    engine.input().PointerDown(Find("Canvas/Handle").position());
    for (int i = 1; i <= 10; ++i) {
        // Each step aims 30 above where the handle is now, not above where it began. Ten full
        // steps from 520 would reach 220; the check below allows up to 270, so a handle that lags
        // a little still passes.
        engine.input().PointerMove(Find("Canvas/Handle").position() + Vec2{0, -30});
        Frames(1);
    }
    engine.input().PointerUp(Find("Canvas/Handle").position());
    Frames(1);
    EXPECT_LT(Find("Canvas/Handle").position().y, 520 - 250) << "the handle followed the finger";
}

// A folder the game cannot use: a window says why, and Quit (or Return) ends the game.
TEST_F(ShellScenesTest, TheFolderProblemSaysWhyAndQuitEndsTheGame) {
    GameOptions options;
    options.folderProblem = "cannot open /home/other/.local/share/zalvoria (Permission denied)";
    engine.scenes().Register(
        "problem", [options](World& w) { BuildFolderProblemScene(w, options.folderProblem); });
    Load("problem");
    // Searches for the reason inside the text, so the window may put words of its own around it.
    EXPECT_NE(Find("Canvas/Folder Problem/Text")
                  .GetComponent<TextLabel>()
                  ->text.find(options.folderProblem),
              std::string::npos);
    // Checked before the tap, so the request to quit can only be put down to the button.
    EXPECT_FALSE(engine.quitRequested());
    Tap("Canvas/Folder Problem/Quit");
    EXPECT_TRUE(engine.quitRequested());
}

}  // namespace
}  // namespace zalvoria
