/*
 * Renders short mixes and looks at the samples themselves: their number, their peak, and where
 * there is sound or silence. Tones or noises are added to a Mix, and Finish, called on the moved
 * mix, turns it into a clip.
 */
#include "platform/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zalvoria {
namespace {

// Greatest absolute sample in [from, to); to must not exceed the sample count, and an empty range
// gives 0.
float Peak(const AudioClip& clip, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(clip->samples[i]));
    }
    return peak;
}

TEST(SoundSynth, AMixIsScaledToItsPeakAndAnEffectStartsAndEndsOnSilence) {
    Mix mix(0.2, false);
    mix.Add(Tone{.start = 0, .duration = 0.2, .frequency = MidiToFrequency(69), .loudness = 3});
    const AudioClip clip = std::move(mix).Finish("beep", 0.5f);
    ASSERT_EQ(clip->samples.size(), std::size_t(0.2 * kSynthSampleRate));
    EXPECT_EQ(clip->name, "beep");
    EXPECT_NEAR(Peak(clip, 0, clip->samples.size()), 0.5f, 1e-6);
    EXPECT_EQ(clip->samples.front(), 0.0f);
    EXPECT_EQ(clip->samples.back(), 0.0f);
    // Twelve semitones above note 69, which is 440 Hz, so twice that.
    EXPECT_DOUBLE_EQ(MidiToFrequency(81), 880.0);
}

TEST(SoundSynth, ANoteRunningPastTheEndOfALoopCarriesOnFromItsStart) {
    const double seconds = 0.5;
    Mix looped(seconds, true);
    // Runs from 0.4 s to 0.6 s in a loop of 0.5 s, so its last 0.1 s belongs at the loop's start.
    looped.Add(Noise{.start = 0.4, .duration = 0.2, .release = 0.0});
    const AudioClip ring = std::move(looped).Finish("ring", 0.5f);
    const std::size_t tenth = kSynthSampleRate / 10;
    EXPECT_GT(Peak(ring, 0, tenth / 2), 0.1f);          // the noise's last tenth, at the start
    EXPECT_EQ(Peak(ring, 2 * tenth, 3 * tenth), 0.0f);  // silence between
    Mix plain(seconds, false);
    plain.Add(Noise{.start = 0.4, .duration = 0.2, .release = 0.0});
    EXPECT_EQ(Peak(std::move(plain).Finish("cut", 0.5f), 0, tenth / 2), 0.0f);
}

}  // namespace
}  // namespace zalvoria
