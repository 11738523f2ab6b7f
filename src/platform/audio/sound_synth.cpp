#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace zalvoria {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Loudness of the harmonics of a tone, the fundamental first.
using Timbre = std::array<float, 8>;
constexpr Timbre kPure = {1.0f};
constexpr Timbre kBell = {1.0f, 0.3f, 0.12f, 0.05f};
constexpr Timbre kWarm = {1.0f, 0.2f, 0.05f};
// Odd harmonics only, falling off fast: the shape of a buzz with its edge taken off.
constexpr Timbre kSoftBuzz = {1.0f, 0.0f, 0.3f, 0.0f, 0.12f, 0.0f, 0.05f};

// A pitched note. Times are in seconds from the start of the clip, frequencies in Hz.
struct Tone {
    double start = 0.0;
    double duration = 0.0;
    double frequency = 440.0;
    // The frequency reached at the end, sliding evenly in pitch; 0 keeps it steady.
    double endFrequency = 0.0;
    double loudness = 1.0;
    Timbre timbre = kPure;
    double attack = 0.005;
    // Time for the level to fall to 1/e after the attack; 0 holds it.
    double decay = 0.0;
    // The note fades to silence over its last `release` seconds.
    double release = 0.02;
};

// A burst of noise through a two-pole low-pass filter (12 dB an octave: air, not hiss) whose
// cutoff slides from `fromCutoff` to `toCutoff` (Hz). The seed fixes the noise, so the burst is
// the same on every run.
struct Noise {
    double start = 0.0;
    double duration = 0.0;
    double loudness = 1.0;
    double fromCutoff = 1000.0;
    double toCutoff = 1000.0;
    double attack = 0.001;
    double decay = 0.0;
    double release = 0.01;
    std::uint32_t seed = 1;
};

double MidiToFrequency(int note) {
    return 440.0 * std::exp2((note - 69) / 12.0);
}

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

// A clip being put together. In a looping mix a note that runs past the end carries on from
// the start, so the last sample leads into the first as any two neighbours do.
class Mix {
public:
    Mix(double seconds, bool loops)
        : samples(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0f),
          loops(loops) {}

    void Add(const Tone& tone) {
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

    void Add(const Noise& noise) {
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

    // Scales the mix so its loudest sample is `peak` and, unless it loops, fades its ends.
    AudioClip Finish(std::string_view name, float peak) && {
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

private:
    void Put(long index, double value) {
        const long size = static_cast<long>(samples.size());
        if (loops) {
            index %= size;
        } else if (index >= size) {
            return;
        }
        samples[static_cast<std::size_t>(index)] += static_cast<float>(value);
    }

    // Raised-cosine ramps, 2 ms in and 8 ms out, so the first and last samples are silence.
    void FadeEnds() {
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

    std::vector<float> samples;
    bool loops;
};

// C6 then G6, bell-like: the answer was right.
AudioClip Correct() {
    Mix mix(0.4, false);
    mix.Add(Tone{.start = 0.0,
                 .duration = 0.4,
                 .frequency = MidiToFrequency(84),
                 .loudness = 0.8,
                 .timbre = kBell,
                 .attack = 0.003,
                 .decay = 0.15});
    mix.Add(Tone{.start = 0.1,
                 .duration = 0.3,
                 .frequency = MidiToFrequency(91),
                 .loudness = 1.0,
                 .timbre = kBell,
                 .attack = 0.003,
                 .decay = 0.15});
    return std::move(mix).Finish("correct", 0.8f);
}

// E3 falling to C3, low and quiet with a soft edge: a nudge to try again, nothing alarming.
AudioClip Wrong() {
    Mix mix(0.35, false);
    mix.Add(Tone{.start = 0.0,
                 .duration = 0.16,
                 .frequency = MidiToFrequency(52),
                 .loudness = 1.0,
                 .timbre = kSoftBuzz,
                 .attack = 0.01,
                 .decay = 0.3,
                 .release = 0.03});
    mix.Add(Tone{.start = 0.17,
                 .duration = 0.18,
                 .frequency = MidiToFrequency(48),
                 .endFrequency = MidiToFrequency(48) * 0.97,
                 .loudness = 1.0,
                 .timbre = kSoftBuzz,
                 .attack = 0.01,
                 .decay = 0.3,
                 .release = 0.05});
    return std::move(mix).Finish("wrong", 0.35f);
}

// A quick upward blip as something shows up.
AudioClip Appear() {
    Mix mix(0.08, false);
    mix.Add(Tone{.duration = 0.08,
                 .frequency = 500.0,
                 .endFrequency = 1000.0,
                 .loudness = 1.0,
                 .timbre = {1.0f, 0.15f},
                 .attack = 0.002,
                 .decay = 0.025});
    return std::move(mix).Finish("appear", 0.45f);
}

// A short high tick with a breath of noise, as a key gives under a finger.
AudioClip Click() {
    Mix mix(0.05, false);
    mix.Add(Tone{.duration = 0.05,
                 .frequency = 1800.0,
                 .loudness = 1.0,
                 .timbre = {1.0f, 0.2f},
                 .attack = 0.0005,
                 .decay = 0.008});
    mix.Add(Noise{.duration = 0.02,
                  .loudness = 0.6,
                  .fromCutoff = 4000.0,
                  .toCutoff = 4000.0,
                  .attack = 0.0005,
                  .decay = 0.004,
                  .seed = 0x51c4u});
    return std::move(mix).Finish("click", 0.5f);
}

// C5 E5 G5 C6 one after the other, the last ringing on: the set is done.
AudioClip Complete() {
    Mix mix(0.8, false);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.1 * i;
        mix.Add(Tone{.start = start,
                     .duration = 0.8 - start,
                     .frequency = MidiToFrequency(notes[i]),
                     .loudness = i == 3 ? 1.0 : 0.7,
                     .timbre = kBell,
                     .attack = 0.004,
                     .decay = i == 3 ? 0.3 : 0.15});
    }
    return std::move(mix).Finish("complete", 0.8f);
}

// Air rushing past, darkening as it goes, over a faint falling tone: a shot leaving.
AudioClip Shoot() {
    Mix mix(0.2, false);
    mix.Add(Noise{.duration = 0.2,
                  .loudness = 1.0,
                  .fromCutoff = 3000.0,
                  .toCutoff = 600.0,
                  .attack = 0.06,
                  .decay = 0.08,
                  .release = 0.03,
                  .seed = 0x5400u});
    mix.Add(Tone{.duration = 0.2,
                 .frequency = 900.0,
                 .endFrequency = 300.0,
                 .loudness = 0.08,
                 .timbre = kPure,
                 .attack = 0.01,
                 .decay = 0.06});
    return std::move(mix).Finish("shoot", 0.6f);
}

// A round pop: a falling thump with a crack at its front.
AudioClip Hit() {
    Mix mix(0.15, false);
    mix.Add(Tone{.duration = 0.15,
                 .frequency = 420.0,
                 .endFrequency = 110.0,
                 .loudness = 1.0,
                 .timbre = {1.0f, 0.3f},
                 .attack = 0.001,
                 .decay = 0.05});
    mix.Add(Noise{.duration = 0.03,
                  .loudness = 0.8,
                  .fromCutoff = 5000.0,
                  .toCutoff = 1500.0,
                  .attack = 0.0005,
                  .decay = 0.01,
                  .seed = 0x4171u});
    return std::move(mix).Finish("hit", 0.8f);
}

// G4 E4 D4 C4, slow and soft: the run is over, said kindly.
AudioClip GameOver() {
    Mix mix(1.0, false);
    const int notes[] = {67, 64, 62, 60};
    for (int i = 0; i < 4; ++i) {
        const double start = 0.2 * i;
        mix.Add(Tone{.start = start,
                     .duration = i == 3 ? 1.0 - start : 0.3,
                     .frequency = MidiToFrequency(notes[i]),
                     .loudness = 1.0,
                     .timbre = kWarm,
                     .attack = 0.01,
                     .decay = 0.4,
                     .release = i == 3 ? 0.1 : 0.05});
    }
    return std::move(mix).Finish("game over", 0.7f);
}

// A quick run up C5 E5 G5 C6 landing on a ringing C major chord an octave up.
AudioClip LevelUp() {
    Mix mix(0.9, false);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        mix.Add(Tone{.start = 0.08 * i,
                     .duration = 0.15,
                     .frequency = MidiToFrequency(run[i]),
                     .loudness = 0.7,
                     .timbre = kBell,
                     .attack = 0.003,
                     .decay = 0.1});
    }
    for (int note : {84, 88, 91}) {
        mix.Add(Tone{.start = 0.36,
                     .duration = 0.54,
                     .frequency = MidiToFrequency(note),
                     .loudness = 0.5,
                     .timbre = kBell,
                     .attack = 0.004,
                     .decay = 0.3,
                     .release = 0.08});
    }
    return std::move(mix).Finish("level up", 0.8f);
}

// Two hard balls meeting: a bright knock of two high, unrelated ringing pitches.
AudioClip Lato() {
    Mix mix(0.1, false);
    for (double frequency : {2400.0, 3700.0}) {
        mix.Add(Tone{.start = 0.002,
                     .duration = 0.09,
                     .frequency = frequency,
                     .loudness = 0.6,
                     .timbre = kPure,
                     .attack = 0.0003,
                     .decay = 0.012});
    }
    mix.Add(Noise{.start = 0.002,
                  .duration = 0.01,
                  .loudness = 0.7,
                  .fromCutoff = 6000.0,
                  .toCutoff = 6000.0,
                  .attack = 0.0002,
                  .decay = 0.002,
                  .seed = 0x1a70u});
    return std::move(mix).Finish("lato", 0.7f);
}

// A card turning over: a quick brush of air that ends in a soft slap.
AudioClip Flip() {
    Mix mix(0.1, false);
    mix.Add(Noise{.duration = 0.07,
                  .loudness = 1.0,
                  .fromCutoff = 800.0,
                  .toCutoff = 4000.0,
                  .attack = 0.04,
                  .decay = 0.02,
                  .release = 0.02,
                  .seed = 0xf119u});
    mix.Add(Tone{.start = 0.06,
                 .duration = 0.04,
                 .frequency = 180.0,
                 .loudness = 0.5,
                 .timbre = kPure,
                 .attack = 0.001,
                 .decay = 0.015});
    return std::move(mix).Finish("flip", 0.5f);
}

// Eight bars at 120 beats a minute in C major: a soft chord pad, a bass on beats 1 and 3 and a
// bell melody. The last bar's G chord leads back into the first bar's C, and the notes still
// sounding at the end carry on over the start, so the loop has no seam to hear.
AudioClip Music() {
    constexpr double kBeat = 0.5;
    constexpr double kBar = 4 * kBeat;
    struct Bar {
        int bass;
        std::array<int, 3> chord;
    };
    constexpr Bar kBars[8] = {
        {48, {60, 64, 67}},  // C
        {45, {57, 60, 64}},  // A minor
        {41, {57, 60, 65}},  // F
        {43, {55, 59, 62}},  // G
        {48, {60, 64, 67}},  // C
        {45, {57, 60, 64}},  // A minor
        {38, {57, 62, 65}},  // D minor
        {43, {55, 59, 62}},  // G
    };
    struct MelodyNote {
        int bar;
        double beat;
        double beats;
        int note;
    };
    constexpr MelodyNote kMelody[] = {
        {0, 0, 1, 76},     {0, 1, 1, 79}, {0, 2, 1.5, 84}, {0, 3.5, 0.5, 79}, {1, 0, 1.5, 81},
        {1, 1.5, 0.5, 79}, {1, 2, 2, 76}, {2, 0, 1, 77},   {2, 1, 1, 81},     {2, 2, 1, 84},
        {2, 3, 1, 81},     {3, 0, 2, 79}, {3, 2, 1, 74},   {3, 3, 1, 71},     {4, 0, 1, 72},
        {4, 1, 1, 76},     {4, 2, 1, 79}, {4, 3, 1, 76},   {5, 0, 1, 81},     {5, 1, 1, 84},
        {5, 2, 1, 81},     {5, 3, 1, 76}, {6, 0, 1, 77},   {6, 1, 1, 74},     {6, 2, 1.5, 81},
        {6, 3.5, 0.5, 77}, {7, 0, 1, 79}, {7, 1, 1, 71},   {7, 2, 2, 74},
    };

    Mix mix(8 * kBar, true);
    for (int b = 0; b < 8; ++b) {
        // Each chord swells in and overlaps the next by a little, so they hand over smoothly.
        for (int note : kBars[b].chord) {
            mix.Add(Tone{.start = b * kBar,
                         .duration = kBar + 0.3,
                         .frequency = MidiToFrequency(note),
                         .loudness = 0.12,
                         .timbre = kWarm,
                         .attack = 0.25,
                         .release = 0.3});
        }
        for (int half = 0; half < 2; ++half) {
            mix.Add(Tone{.start = b * kBar + half * 2 * kBeat,
                         .duration = 2 * kBeat,
                         .frequency = MidiToFrequency(kBars[b].bass),
                         .loudness = 0.3,
                         .timbre = kWarm,
                         .attack = 0.01,
                         .decay = 0.6,
                         .release = 0.1});
        }
    }
    for (const MelodyNote& m : kMelody) {
        mix.Add(Tone{.start = m.bar * kBar + m.beat * kBeat,
                     .duration = m.beats * kBeat + 0.15,
                     .frequency = MidiToFrequency(m.note),
                     .loudness = 0.3,
                     .timbre = kBell,
                     .attack = 0.01,
                     .decay = 0.5,
                     .release = 0.1});
    }
    return std::move(mix).Finish("music", 0.6f);
}

}  // namespace

AudioClip SynthesiseSound(std::string_view name) {
    static constexpr std::pair<std::string_view, AudioClip (*)()> kSounds[] = {
        {"correct", Correct},   {"wrong", Wrong}, {"appear", Appear}, {"click", Click},
        {"complete", Complete}, {"shoot", Shoot}, {"hit", Hit},       {"game over", GameOver},
        {"level up", LevelUp},  {"music", Music}, {"lato", Lato},     {"flip", Flip},
    };
    for (const auto& [soundName, make] : kSounds) {
        if (soundName == name) {
            return make();
        }
    }
    return nullptr;
}

}  // namespace zalvoria
