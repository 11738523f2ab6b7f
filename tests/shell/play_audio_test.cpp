/*
 * Checks that each sound effect plays on a "TempAudio" object of its own, with the volume stored
 * at that moment, and that the object goes when its clip ends while a loop stays. The tests count
 * these objects and read the plays kept by the recording output.
 */
#include "shell/stage/play_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "shell/game_sounds.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

class PlayAudioTest : public testing::ShellTest {
protected:
    PlayAudioTest() {
        GameObject& holder = world().Create("Audio");
        // Away from the origin, so an effect left at the default place would be noticed.
        holder.localPosition = {300, 400};
        player = &holder.AddComponent<PlayAudio>();
    }

    int TempObjects() { return Named("TempAudio"); }

    PlayAudio* player = nullptr;
};

TEST_F(PlayAudioTest, EachEffectKeepsTheVolumeStoredWhenItStarted) {
    player->PlayAudioClip(GameSound("click"));  // no volume stored yet
    preferences().SetFloat("Sfx Volume", 1.0f);
    AudioSource& loud = player->PlaySound(GameSound("correct"), {0, 0}, false);
    preferences().SetFloat("Sfx Volume", 0.25f);
    player->PlayAudioClip(GameSound("wrong"));
    ASSERT_EQ(audio->plays().size(), 3u);
    EXPECT_EQ(audio->plays()[0].volume, 0.0f);
    EXPECT_EQ(audio->plays()[1].volume, 1.0f);
    EXPECT_EQ(audio->plays()[2].volume, 0.25f);
    // The stored volume is 0.25 by now, but a source that has started keeps its own.
    EXPECT_EQ(loud.volume, 1.0f);
}

TEST_F(PlayAudioTest, EffectsOfOneFramePlayOnTheirOwnObjectsUntilTheirClipsEnd) {
    const AudioClip shortClip = GameSound("click");
    const AudioClip longClip = GameSound("correct");
    ASSERT_LT(shortClip->Length(), longClip->Length());
    player->PlayAudioClip(shortClip);
    player->PlayAudioClip(longClip);
    EXPECT_EQ(TempObjects(), 2);
    for (auto& r : engine.world().roots()) {
        if (r->name == "TempAudio") {
            EXPECT_EQ(r->position(), (Vec2{300, 400})) << "at the player's place";
        }
    }
    // The first frame whose game time reaches the clip's end removes its object.
    auto framesFor = [](const AudioClip& c) { return int(std::ceil(c->Length() * 60.0 - 1e-6)); };
    // framesFor rounds up: a clip of 0.11 seconds is 6.6 frames and needs 7. The small amount
    // taken off keeps a rounding error just above a whole number from adding a frame.
    engine.Advance(framesFor(shortClip) - 1);
    EXPECT_EQ(TempObjects(), 2);
    engine.Advance(1);
    EXPECT_EQ(TempObjects(), 1);
    // The frames already run for the short clip count for the long one too, as both started
    // together.
    engine.Advance(framesFor(longClip) - framesFor(shortClip) - 1);
    EXPECT_EQ(TempObjects(), 1);
    engine.Advance(1);
    EXPECT_EQ(TempObjects(), 0);
}

TEST_F(PlayAudioTest, AMissingClipPlaysNothingAndALoopStaysWithItsCaller) {
    player->PlayAudioClip(nullptr);
    player->PlayAudioClipButton();
    player->PlayAudioClipButtonClose();
    player->PlayAudioClipPress();
    EXPECT_EQ(TempObjects(), 0);
    EXPECT_TRUE(audio->plays().empty());

    AudioSource& loop = player->PlaySound(GameSound("click"), {0, 0}, true);
    engine.Advance(120);
    EXPECT_EQ(TempObjects(), 1);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(audio->plays().back().loop);
}

TEST_F(PlayAudioTest, TheSlotReachesTheLastPlayerMade) {
    GameObject& second = engine.world().Create("Second");
    auto& later = second.AddComponent<PlayAudio>();
    EXPECT_EQ(&PlayAudio::Instance(), &later);
    PlayAudio::PlayIfLive(GameSound("click"));
    EXPECT_EQ(audio->plays().size(), 1u);
    // Removed at once, so the next call already finds the slot without a player. The first player
    // is still alive, but the slot does not fall back to it.
    engine.world().DestroyImmediate(second);
    PlayAudio::PlayIfLive(GameSound("click"));
    EXPECT_EQ(audio->plays().size(), 1u) << "a player whose object is gone plays nothing";
}

}  // namespace
}  // namespace zalvoria
