/*
 * Checks that an AudioSource plays its clip through the current services and counts its playing
 * time in game time. The fixture puts a recording output into a services scope, so a test can read
 * back what was played, and moves time on by engine frames. The last test covers the scopes
 * themselves, which nest and give way to the outer one when they end.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/sound_synth.h"

#include "engine_test_support.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"

namespace zalvoria {
namespace {

// A plain tone standing for a game's sound.
AudioClip Beep(const char* name, double seconds) {
    // Finish consumes the mix, hence the std::move.
    Mix mix(seconds, false);
    mix.Add(Tone{.start = 0, .duration = seconds});
    return std::move(mix).Finish(name, 0.5f);
}

class AudioSourceTest : public testing::EngineTest {
public:
    // `services` and `scope` are set up before this body runs, so the recorder replaces the output
    // that the open scope has by then. The raw pointer is taken before the move and stays valid as
    // long as `services` owns the output.
    AudioSourceTest() {
        auto out = std::make_unique<RecordingAudioOut>();
        recorder = out.get();
        services.audio = std::move(out);
    }
    Services services;
    RecordingAudioOut* recorder;
    ServicesScope scope{services};
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOfGameTimeAtItsVolume) {
    GameObject& speaker = world().Create("Speaker");
    auto& source = speaker.AddComponent<AudioSource>();
    source.clip = Beep("correct", 0.4);
    source.volume = 0.25f;
    source.Play();

    ASSERT_EQ(recorder->plays().size(), 1u);
    EXPECT_EQ(recorder->plays()[0].clip, "correct");
    EXPECT_FLOAT_EQ(recorder->plays()[0].volume, 0.25f);
    EXPECT_TRUE(source.isPlaying());
    // The extra 0.05 s is three frames, to be past the end despite rounding: for a length of 0.4
    // s, 0.45 * 60 makes 27 frames.
    Seconds(source.clip->Length() + 0.05);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysUntilItsObjectIsRemoved) {
    GameObject& speaker = world().Create("Speaker");
    auto& source = speaker.AddComponent<AudioSource>();
    source.clip = Beep("click", 0.05);
    source.loop = true;
    source.Play();
    // A hundred times the 0.05 s asked of the tone, so only looping can keep it playing.
    Seconds(5);
    EXPECT_TRUE(source.isPlaying());

    // Holds the component past the removal of its object; asking through `source` afterwards could
    // read freed memory.
    auto kept = std::static_pointer_cast<AudioSource>(source.shared_from_this());
    world().DestroyImmediate(speaker);
    EXPECT_FALSE(kept->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    auto& source = world().Create("Speaker").AddComponent<AudioSource>();
    source.Play();
    EXPECT_TRUE(recorder->plays().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST(Services, AScopeFillsInAStoreAndASilentOutputAndRestoresTheOuterOne) {
    // Holds only while no scope is open, so a test that left one behind would fail here.
    EXPECT_FALSE(HasServices());
    Services outer;
    ServicesScope outerScope(outer);
    {
        Services inner;
        ServicesScope innerScope(inner);
        EXPECT_EQ(&services(), &inner);
        preferences().SetInt("k", 3);
        EXPECT_EQ(audioOut().Play(Beep("click", 0.05), 1.0f, false), 0);
    }
    // The inner scope has ended. Its key went into its own store, so the outer store must not have
    // it.
    EXPECT_EQ(&services(), &outer);
    EXPECT_FALSE(preferences().HasKey("k"));
}

}  // namespace
}  // namespace zalvoria
