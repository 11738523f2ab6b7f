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

}  // namespace
}  // namespace zalvoria
