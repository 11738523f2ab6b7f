#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace zalvoria {

// Sound made from numbers, so a game ships no sound files: pitched tones with harmonics and an
// envelope, bursts of filtered noise, mixed into one clip. The same notes give the same samples
// on every run.

inline constexpr int kSynthSampleRate = 44100;

// Loudness of the harmonics of a tone, the fundamental first.
using Timbre = std::array<float, 8>;
inline constexpr Timbre kPure = {1.0f};
inline constexpr Timbre kBell = {1.0f, 0.3f, 0.12f, 0.05f};
inline constexpr Timbre kWarm = {1.0f, 0.2f, 0.05f};
// Odd harmonics only, falling off fast: the shape of a buzz with its edge taken off.
inline constexpr Timbre kSoftBuzz = {1.0f, 0.0f, 0.3f, 0.0f, 0.12f, 0.0f, 0.05f};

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

// The frequency of a MIDI note number (69 is the A at 440 Hz).
double MidiToFrequency(int note);

// A clip being put together. In a looping mix a note that runs past the end carries on from
// the start, so the last sample leads into the first as any two neighbours do.
class Mix {
public:
    Mix(double seconds, bool loops);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Scales the mix so its loudest sample is `peak` and, unless it loops, fades its ends (2 ms
    // in, 8 ms out), so an effect starts and ends on silence without a click.
    AudioClip Finish(std::string_view name, float peak) &&;

private:
    void Put(long index, double value);
    void FadeEnds();

    std::vector<float> samples;
    bool loops;
};

}  // namespace zalvoria
