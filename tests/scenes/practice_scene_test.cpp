// The practice screen's header row and its help for gems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game_scenes_test_support.h"
#include "platform/headless/recording_audio_out.h"
#include "practice/gameplay_controller.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_manager.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

// Asks for the whole chain of parents, because the refusal note sits inside the ask panel and is
// out of sight whenever that panel is closed, whatever its own state.
bool Shown(GameObject& o) {
    return o.activeInHierarchy();
}

// Help costs two gems and one is stored, so Yes must be refused: the panel stays open, the note
// appears and the gem is not spent.
TEST_F(GameScenesTest, HelpWithTooFewGemsSaysWhyShakesTheCounterAndKeepsTheWayOut) {
    prefs().SetInt(GemManager::PREF_TOTAL_GEM_NAME, 1);
    Register();
    Open("practice-add");
    GameObject& note = Find("Canvas/Panel Solve/Not Enough Gems");
    GameObject& counter = Find("Canvas/Gems");
    // The place of rest is taken before anything is tapped, as the shake is measured from it.
    const float rest = counter.localPosition.x;
    Tap("Canvas/Reveal");
    EXPECT_FALSE(Shown(note)) << "nothing refused yet";
    Tap("Canvas/Panel Solve/Yes");
    ASSERT_TRUE(Shown(Find("Canvas/Panel Solve")));
    EXPECT_TRUE(Shown(note));
    EXPECT_EQ(Text("Canvas/Panel Solve/Not Enough Gems"), "Not enough gems");
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), 1);

    // Keeps the largest distance from rest, to either side, over sixty frames. A single sample
    // could fall on the moment when the counter crosses its resting place.
    float furthest = 0;
    for (int f = 0; f < 60; ++f) {
        furthest = std::max(furthest, std::abs(counter.localPosition.x - rest));
        engine.Advance(1);
    }
    EXPECT_GT(furthest, 30.0f) << "the counter shakes where the child sees it";
    // Measured after the loop, so the shake must be over within those sixty frames.
    EXPECT_FLOAT_EQ(counter.localPosition.x, rest) << "and comes back to rest";

    Tap("Canvas/Panel Solve/No");
    EXPECT_FALSE(Shown(Find("Canvas/Panel Solve")));
    // Asking again must clear the note, which was left showing when No closed the panel.
    Tap("Canvas/Reveal");
    EXPECT_FALSE(Shown(note)) << "a new ask starts without the old refusal";
}

TEST_F(GameScenesTest, HelpIsOfferedOnlyForAnOpenQuestionAndItsAskGoesWithTheQuestion) {
    Register();
    Open("practice-add");
    auto* c = Find("Canvas").GetComponentInChildren<GameplayController>();
    ASSERT_NE(c, nullptr);
    Button& help = *Find("Canvas/Reveal").GetComponent<Button>();
    GameObject& ask = Find("Canvas/Panel Solve");
    EXPECT_TRUE(help.Clickable());

    // Asked, then answered by typing: the ask closes and help is greyed.
    Tap("Canvas/Reveal");
    ASSERT_TRUE(Shown(ask));
    // Puts the right answer in and checks it directly, without the keypad, while the ask is still
    // open.
    c->typed.text = c->answer;
    c->CheckAnswer();
    engine.Advance(60);
    EXPECT_FALSE(Shown(ask)) << "the ask belongs to a question that is answered";
    EXPECT_FALSE(help.Clickable());
    // Read after the solve, so that the comparison below covers the tap on help alone and nothing
    // the solve itself may have changed.
    const int gems = GemManager::Instance().GetTotalGem();
    Tap("Canvas/Reveal");
    EXPECT_FALSE(Shown(ask)) << "nothing to buy";
    EXPECT_EQ(GemManager::Instance().GetTotalGem(), gems);

    // The next question is open again.
    Tap("Canvas/Panel Complete/Next");
    // Gives the next question time to come up before help is looked at again.
    engine.Advance(120);
    EXPECT_TRUE(help.Clickable());
    EXPECT_FALSE(Shown(ask));
}

// A solve that reaches the next rank brings its banner, with the rank's name and a sound, which
// goes again after a few seconds; the rank the screen opened with is no news.
TEST_F(GameScenesTest, ANewRankGetsABannerWithItsNameAndASound) {
    prefs().SetInt("player exp", 9);  // one point short of the second rank
    Register();
    Open("practice-add");
    // The screen has run for a while with the stored rank, so a banner raised just by opening
    // would be caught here.
    engine.Advance(30);
    GameObject& banner = Find("Canvas/Rank Banner");
    EXPECT_FALSE(Shown(banner));
    auto* c = Find("Canvas").GetComponentInChildren<GameplayController>();
    ASSERT_NE(c, nullptr);
    c->typed.text = c->answer;
    c->CheckAnswer();  // question 1, a first solve: one point
    engine.Advance(2);
    ASSERT_TRUE(Shown(banner));
    // The name is taken from the manager, so the test holds if the ranks are renamed; only the
    // level, 2, is fixed.
    const std::string rank = PlayerExpManager::Instance().playerExpLevelName;
    EXPECT_EQ(PlayerExpManager::Instance().playerLevel, 2);
    EXPECT_EQ(Text("Canvas/Rank Banner"), "New rank: " + rank + "!");
    // The cast is unchecked and relies on the fixture having installed the recording audio output.
    const auto& plays = static_cast<RecordingAudioOut&>(*installed.services.audio).plays();
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                            [](const auto& p) { return p.clip == "level up"; }));
    // 240 frames must outlast the banner's stay; a longer stay needs a larger number here.
    engine.Advance(4 * 60);
    EXPECT_FALSE(Shown(banner));
}

TEST_F(GameScenesTest, TheSetNameStandsBetweenTheHelpAndTheGemsAndShrinksToFit) {
    Register();
    Open("practice-multiply");
    // The left and right edges of an object, from its centre and width: a centre at 100 and a
    // width of 40 give 80 and 120.
    const auto span = [&](const std::string& path) {
        GameObject& o = Find(path);
        const float x = o.position().x;
        return std::pair{x - o.size.x / 2, x + o.size.x / 2};
    };
    const auto name = span("Canvas/Set Name");
    // Touching edges are allowed, overlapping ones are not.
    EXPECT_GE(name.first, span("Canvas/Reveal").second);
    EXPECT_LE(name.second, span("Canvas/Gems").first);
    // A floor above zero means the label has a smallest size to shrink to. The shrinking itself is
    // not measured here.
    EXPECT_GT(Find("Canvas/Set Name").GetComponent<TextLabel>()->fitFloor, 0.0f)
        << "a long name keeps to one line and shrinks";
}

}  // namespace
}  // namespace zalvoria
