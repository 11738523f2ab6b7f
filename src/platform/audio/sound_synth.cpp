#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace zalvoria {
namespace {

constexpr int kSampleRate = kSynthSampleRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The level of a note, sample by sample: a linear attack, then an exponential decay, and a
// raised-cosine release to silence over the last samples. Stepping by one multiplication a
// sample keeps the music cheap enough to make at start.
class Envelope {
public:
    Envelope(long count, double attack, double decay, double release)
        : count(count),
          attackSamples(attack * kSampleRate),
          decayStep(decay > 0.0 ? std::exp(-1.0 / (decay * kSampleRate)) : 1.0),
          releaseSamples(std::min(release * kSampleRate, count / 2.0)) {}

    // The level at sample `i`; called for i = 0, 1, 2, ... in turn.
    double Next(long i) {
        double level = i < attackSamples ? i / attackSamples : 1.0;
        if (i >= attackSamples) {
            level *= decayed;
            decayed *= decayStep;
        }
        const double left = static_cast<double>(count - i);
        if (left < releaseSamples) {
            level *= 0.5 - 0.5 * std::cos(std::numbers::pi * left / releaseSamples);
        }
        return level;
    }

private:
    long count;
    double attackSamples;
    double decayStep;
    double releaseSamples;
    double decayed = 1.0;
};

}  // namespace

double MidiToFrequency(int note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

Mix::Mix(double seconds, bool loops)
    : samples(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f), loops(loops) {}

void Mix::Add(const Tone& tone) {
    const long first = std::lround(tone.start * kSampleRate);
    const long count = std::lround(tone.duration * kSampleRate);
    const double slide =
        tone.endFrequency > 0.0 ? std::log(tone.endFrequency / tone.frequency) : 0.0;
    Envelope envelope(count, tone.attack, tone.decay, tone.release);
    // Harmonics up to the last one that sounds, and none at or above half the sample rate
    // anywhere in the slide: those would fold back as off-key whistles.
    const double highest = std::max(tone.frequency, tone.endFrequency);
    std::size_t harmonics = 0;
    for (std::size_t h = 0; h < tone.timbre.size(); ++h) {
        if (tone.timbre[h] != 0.0f && (h + 1) * highest < kSampleRate / 2.0) {
            harmonics = h + 1;
        }
    }
    // The fundamental turns as a unit phasor (cos, sin), rotated by one step a sample.
    double cosine = 1.0;
    double sine = 0.0;
    double frequency = tone.frequency;
    double stepCos = std::cos(kTwoPi * frequency / kSampleRate);
    double stepSin = std::sin(kTwoPi * frequency / kSampleRate);
    for (long i = 0; i < count; ++i) {
        // The harmonics by the recurrence sin((h+1)x) = 2 cos(x) sin(hx) - sin((h-1)x).
        double below = 0.0;
        double current = sine;
        double value = 0.0;
        for (std::size_t h = 0; h < harmonics; ++h) {
            value += tone.timbre[h] * current;
            const double above = 2.0 * cosine * current - below;
            below = current;
            current = above;
        }
        Put(first + i, tone.loudness * envelope.Next(i) * value);

        if (slide != 0.0) {
            frequency = tone.frequency * std::exp(slide * (i + 1) / count);
            stepCos = std::cos(kTwoPi * frequency / kSampleRate);
            stepSin = std::sin(kTwoPi * frequency / kSampleRate);
        }
        const double turnedCos = cosine * stepCos - sine * stepSin;
        sine = sine * stepCos + cosine * stepSin;
        cosine = turnedCos;
        // Rounding would slowly change the phasor's length; put it back on the unit circle.
        if (i % 1024 == 1023) {
            const double length = std::hypot(cosine, sine);
            cosine /= length;
            sine /= length;
        }
    }
}

void Mix::Add(const Noise& noise) {
    const long first = std::lround(noise.start * kSampleRate);
    const long count = std::lround(noise.duration * kSampleRate);
    Envelope envelope(count, noise.attack, noise.decay, noise.release);
    std::uint32_t state = noise.seed;
    double firstPole = 0.0;
    double filtered = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double cutoff =
            noise.fromCutoff * std::pow(noise.toCutoff / noise.fromCutoff, t / noise.duration);
        // xorshift32: small, and the same numbers on every platform.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double white = state / 2147483648.0 - 1.0;
        const double pull = 1.0 - std::exp(-kTwoPi * cutoff / kSampleRate);
        firstPole += pull * (white - firstPole);
        filtered += pull * (firstPole - filtered);
        Put(first + i, noise.loudness * envelope.Next(i) * filtered);
    }
}

AudioClip Mix::Finish(std::string_view name, float peak) && {
    float loudest = 0.0f;
    for (float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    if (loudest > 0.0f) {
        for (float& s : samples) {
            s *= peak / loudest;
        }
    }
    if (!loops) {
        FadeEnds();
    }
    auto clip = std::make_shared<AudioClipData>();
    clip->name = std::string(name);
    clip->sampleRate = kSampleRate;
    clip->samples = std::move(samples);
    return clip;
}

void Mix::Put(long index, double value) {
    const long size = static_cast<long>(samples.size());
    if (loops) {
        index %= size;
    } else if (index >= size) {
        return;
    }
    samples[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

// Raised-cosine ramps, 2 ms in and 8 ms out, so the first and last samples are silence.
void Mix::FadeEnds() {
    const std::size_t size = samples.size();
    const std::size_t in = std::min<std::size_t>(size / 2, kSampleRate * 2 / 1000);
    const std::size_t out = std::min<std::size_t>(size / 2, kSampleRate * 8 / 1000);
    for (std::size_t i = 0; i < in; ++i) {
        samples[i] *= static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        samples[size - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
    }
}

}  // namespace zalvoria
