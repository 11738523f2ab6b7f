/*
 * Checks the length of audio clips, both those that hold their samples and those whose samples a
 * recipe makes on use.
 */
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(AudioClip, LengthIsTheSampleCountOverTheSampleRate) {
    struct Case {
        int sampleRate;
        std::size_t samples;
        float seconds;
    };
    // Length is samples / rate, so 705600 / 44100 gives 16 s. A rate of 0 gives 0 s and not a
    // division by zero.
    const Case cases[] = {
        {44100, 44100, 1.0f}, {44100, 22050, 0.5f},   {22050, 44100, 2.0f},
        {48000, 0, 0.0f},     {44100, 705600, 16.0f}, {0, 100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.samples << " at " << c.sampleRate);
        AudioClipData clip;
        clip.sampleRate = c.sampleRate;
        clip.samples.assign(c.samples, 0.0f);
        EXPECT_FLOAT_EQ(clip.Length(), c.seconds);
    }
}

// A recipe that makes too few or too many samples still gives the clip the length it promised.
TEST(AudioClip, AClipMadeLaterHasItsPromisedSamplesEachTimeItIsUsed) {
    for (std::size_t made : {std::size_t(3), std::size_t(5), std::size_t(8)}) {
        SCOPED_TRACE(made);
        int runs = 0;
        // At rate 10 with 5 samples promised, the length is 5 / 10 = 0.5 s, known before the
        // recipe has run.
        const AudioClip clip = ClipMadeLater("later", 10, 5, [made, &runs] {
            ++runs;
            return std::vector<float>(made, 0.5f);
        });
        EXPECT_EQ(runs, 0);
        EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
        for (int use = 1; use <= 2; ++use) {
            // With 3 made, samples 3 and 4 are filled with silence; with 8 made, the last three
            // are cut off.
            clip->UseSamples([made](const std::vector<float>& s) {
                ASSERT_EQ(s.size(), 5u);
                for (std::size_t i = 0; i < s.size(); ++i) {
                    EXPECT_EQ(s[i], i < made ? 0.5f : 0.0f) << i;
                }
            });
            // The recipe runs again for each use, and the clip keeps none of the result in
            // `samples`.
            EXPECT_EQ(runs, use);
        }
        EXPECT_TRUE(clip->samples.empty());
    }
}

}  // namespace
}  // namespace zalvoria
