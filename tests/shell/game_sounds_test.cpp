/*
 * Checks the synthesised game sounds by measuring their samples: length, peak level, silent ends,
 * repeatability and the join of the looped music. SynthesiseGameSound is called for the samples
 * themselves, GameSound for the shared clip. One table of names and lengths drives the tests that
 * go over all sounds.
 */
#include "shell/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zalvoria {
namespace {

struct Sound {
    const char* name;
    float seconds;
};

const Sound kSounds[] = {
    {"correct", 0.4f},  {"wrong", 0.35f}, {"appear", 0.08f}, {"click", 0.05f},
    {"complete", 0.8f}, {"shoot", 0.2f},  {"hit", 0.15f},    {"game over", 1.0f},
    {"level up", 0.9f}, {"music", 16.0f}, {"lato", 0.1f},    {"flip", 0.1f},
};

// Largest absolute sample in the half-open range from..to, or 0 when the range is empty. The index
// is not checked, so to must not exceed the number of samples.
float Peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < to; ++i) {
        peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
}

TEST(GameSounds, EverySoundHasItsLengthAndIsHeardWithoutClipping) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const AudioClip clip = SynthesiseGameSound(sound.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, sound.name);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_NEAR(clip->Length(), sound.seconds, 0.001f);
        // Peak would pass over a NaN, because std::max keeps its first argument when the
        // comparison is false, so finite values are checked separately.
        EXPECT_TRUE(std::all_of(clip->samples.begin(), clip->samples.end(),
                                [](float s) { return std::isfinite(s); }));
        const float peak = Peak(clip->samples, 0, clip->samples.size());
        EXPECT_LE(peak, 0.9f);
        EXPECT_GE(peak, 0.3f);
    }
}

TEST(GameSounds, EffectsStartAndEndOnSilence) {
    for (const Sound& sound : kSounds) {
        // The music has to run on across its loop point, so it may not fade to silence at its
        // ends.
        if (std::string(sound.name) == "music") {
            continue;
        }
        SCOPED_TRACE(sound.name);
        const AudioClip clip = SynthesiseGameSound(sound.name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples;
        const float peak = Peak(s, 0, s.size());
        // 44100 samples a second x 0.0005 s = 22.05, cut to 22. The check at the end of the clip
        // covers twice that, 44 samples or about 1 ms.
        const std::size_t halfMillisecond = 22;
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_LT(Peak(s, 0, halfMillisecond), peak / 4);
        EXPECT_LT(Peak(s, s.size() - 2 * halfMillisecond, s.size()), peak / 4);
    }
}

TEST(GameSounds, TheSameNameGivesTheSameSamples) {
    for (const Sound& sound : kSounds) {
        SCOPED_TRACE(sound.name);
        const AudioClip first = SynthesiseGameSound(sound.name);
        const AudioClip second = SynthesiseGameSound(sound.name);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        // The samples must match exactly, so any noise in a sound has to come out the same on each
        // call.
        EXPECT_TRUE(first->samples == second->samples);
    }
}

// The shared music costs nothing until heard: its length is known, its samples are made when
// asked for and are the tune's own.
TEST(GameSounds, TheSharedMusicIsMadeWhenHeard) {
    const AudioClip music = GameSound("music");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->MadeLater());
    EXPECT_TRUE(music->samples.empty());
    EXPECT_NEAR(music->Length(), 16.0f, 0.001f);
    const AudioClip made = SynthesiseGameSound("music");
    bool used = false;
    music->UseSamples([&](const std::vector<float>& s) {
        used = true;
        EXPECT_TRUE(s == made->samples);
    });
    // Without this flag the test would also pass if the callback, and the comparison inside it,
    // were never run.
    EXPECT_TRUE(used);
    EXPECT_FALSE(GameSound("correct")->MadeLater());
}

TEST(GameSounds, MusicLoopsWithoutASeamOrAGap) {
    const AudioClip music = SynthesiseGameSound("music");
    ASSERT_NE(music, nullptr);
    const auto& s = music->samples;
    // Stops the test here on a short clip, since the tenth-of-a-second windows below index the
    // samples without a check.
    ASSERT_GT(s.size(), 44100u);

    // Played in a loop the last sample is followed by the first: that step must look like any
    // other step between neighbours.
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    const float seam = std::abs(s.front() - s.back());
    EXPECT_LT(seam, 0.02f);
    EXPECT_LE(seam, largestStep);

    // Nor may the tune fade out and in around the loop point: that is a gap heard every 16 s.
    auto rms = [&s](std::size_t from, std::size_t to) {
        double sum = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            // Widened to double before the product, as a 16 s tune adds up 705600 squares.
            sum += double(s[i]) * s[i];
        }
        return std::sqrt(sum / double(to - from));
    };
    const std::size_t tenth = 4410;
    // The two windows are equally long, so their levels combine as the root of the mean square:
    // 0.2 and 0.1 give sqrt((0.04 + 0.01) / 2), about 0.158.
    const double aroundSeam =
        std::sqrt((std::pow(rms(0, tenth), 2) + std::pow(rms(s.size() - tenth, s.size()), 2)) / 2);
    EXPECT_GT(aroundSeam, 0.25 * rms(0, s.size()));
}

TEST(GameSounds, AnUnknownNameGivesNoClip) {
    // Names match exactly: a capital, a trailing space or a missing inner space makes a name
    // unknown.
    for (const char* name : {"", "Correct", "correct ", "trumpet", "gameover"}) {
        EXPECT_EQ(SynthesiseGameSound(name), nullptr) << '"' << name << '"';
    }
}

TEST(GameSounds, AreMadeOnceAndSharedAndUnknownNamesGiveNone) {
    EXPECT_EQ(GameSound("wrong"), GameSound("wrong"));
    EXPECT_EQ(GameSound("wrong")->name, "wrong");
    EXPECT_EQ(GameSound("no such sound"), nullptr);
}

}  // namespace
}  // namespace zalvoria
