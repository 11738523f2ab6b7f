// The toys as a child plays them: the lato-lato's handle shaken up and down, the balls swinging
// out on their strings and clacking together; a memory table cleared; a picture saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game_scenes_test_support.h"
#include "outreach/share_screen.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/physics/physics_world_2d.h"
#include "toys/memory_match_2d.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

class LatoScene : public GameScenesTest {
protected:
    // Made after the inherited engine and destroyed before it, as it holds on to it; the balls
    // need it to swing.
    PhysicsWorld2D physics{engine};
};

TEST_F(LatoScene, ShakingTheHandleSwingsTheBallsOutAndTheyClack) {
    Register();
    Open("toy-lato");
    engine.Advance(60);
    GameObject& handle = Find("Canvas/Handle");
    GameObject& left = Find("Canvas/Ball Left");
    GameObject& right = Find("Canvas/Ball Right");
    const Vec2 start = handle.position();
    engine.input().PointerDown(start);
    engine.Advance(1);
    float widest = 0;
    // Larger than any distance on the canvas, so the first frame replaces it.
    float nearestToHandle = 1e9f;
    constexpr int kFrames = 6 * 60;
    for (int f = 0; f < kFrames; ++f) {
        // Up and down, twice a second, a hand's width.
        const float y = 120.0f * std::sin(float(f) * 2.0f * 3.14159265f * 2.0f / 60.0f);
        // The offset is taken from the starting point, so errors in following do not add up. The
        // sine repeats every 30 frames, which makes 12 full shakes of 120 up and down in the 360
        // frames.
        engine.input().PointerMove(start + Vec2{0, y});
        engine.Advance(1);
        widest = std::max(widest, std::abs(right.position().x - left.position().x));
        for (GameObject* ball : {&left, &right}) {
            nearestToHandle =
                std::min(nearestToHandle, (ball->position() - handle.position()).Length());
        }
    }
    engine.input().PointerUp(start);
    int clacks = 0;
    for (const auto& p : static_cast<RecordingAudioOut&>(*installed.services.audio).plays()) {
        // The comparison adds 1 for a matching clip and 0 for another sound.
        clacks += p.clip == "lato";
    }
    // The distance is between the centres: balls 80 wide would have to come more than 200 apart.
    EXPECT_GT(widest, 2.5f * left.size.x) << "the balls swing out, well apart";
    EXPECT_GE(clacks, 10) << "and clack, again and again";
    // On taut strings the balls never come up onto the handle, so the strings always show.
    EXPECT_GT(nearestToHandle, handle.size.y / 2 + left.size.x);
}

TEST_F(LatoScene, ThePicturesLineTellsWhereItWentForAFewSecondsOnOneLine) {
    Register();
    Open("toy-lato");
    TextLabel& line = *Find("Canvas/Share Status").GetComponent<TextLabel>();
    EXPECT_GT(line.fitFloor, 0.0f) << "one line";
    line.text = "Saved to Pictures/Zalvoria 3.png";  // as the sheet answers
    engine.Advance(60);
    EXPECT_EQ(line.text, "Saved to Pictures/Zalvoria 3.png");
    // Comes on top of the 60 frames already run, so the message's time is surely over.
    engine.Advance(int(ShareScreen::kMessageSeconds * 60));
    EXPECT_EQ(line.text, "");
}

TEST_F(GameScenesTest, AClearedMemoryTableCelebratesUntilTheNextDeal) {
    Register();
    Open("toy-memory");
    auto& game = *Find("Canvas/Cards").GetComponent<MemoryMatch2D>();
    GameObject& stars = Find("Canvas/Celebration");
    EXPECT_FALSE(stars.activeSelf());
    const int n = int(game.cardValues.size());
    // Pairs are numbered from 0 to n / 2 - 1, and the inner loop taps both cards of one number, so
    // no wrong pair is ever turned.
    for (int value = 0; value < n / 2; ++value) {
        for (int i = 0; i < n; ++i) {
            if (game.cardValues[std::size_t(i)] == value) {
                Tap("Canvas/Cards/Card " + std::to_string(i + 1));
            }
        }
        // Lets the pair finish leaving before the next two taps.
        engine.Advance(70);
    }
    ASSERT_TRUE(stars.activeSelf());
    engine.Advance(60);
    // Positions are local to the celebration, so the length is how far a star has flown from its
    // middle.
    for (const auto& star : stars.children()) {
        EXPECT_GT(star->localPosition.Length(), 300.0f) << star->name << " burst out";
    }
    const auto& plays = static_cast<RecordingAudioOut&>(*installed.services.audio).plays();
    // Searches all the sounds, as turning and matching cards may play others before it.
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                            [](const auto& p) { return p.clip == "level up"; }));
    Tap("Canvas/Shuffle");
    EXPECT_FALSE(stars.activeSelf());
}

}  // namespace
}  // namespace zalvoria
