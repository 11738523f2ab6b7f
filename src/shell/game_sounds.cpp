#include "shell/game_sounds.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/audio/sound_synth.h"

namespace zalvoria {
namespace {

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

constexpr double kMusicSeconds = 16.0;

// Eight bars at 120 beats a minute in C major: a soft chord pad, a bass on beats 1 and 3 and a
// bell melody. The last bar's G chord leads back into the first bar's C, and the notes still
// sounding at the end carry on over the start, so the loop has no seam to hear.
AudioClip Music() {
    constexpr double kBeat = 0.5;
    constexpr double kBar = 4 * kBeat;
    static_assert(8 * kBar == kMusicSeconds);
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

    Mix mix(kMusicSeconds, true);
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

AudioClip SynthesiseGameSound(std::string_view name) {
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

AudioClip GameSound(std::string_view name) {
    static std::map<std::string, AudioClip, std::less<>> made;
    if (auto found = made.find(name); found != made.end()) {
        return found->second;
    }
    // The music is made when it is first heard, not when a scene holding it is built (that is
    // before the first frame shows), and its samples are not kept here: the sound output keeps
    // its own copy in the device's format.
    AudioClip clip = name == "music"
                         ? ClipMadeLater("music", kSynthSampleRate,
                                         std::size_t(std::lround(kMusicSeconds * kSynthSampleRate)),
                                         [] { return Music()->samples; })
                         : SynthesiseGameSound(name);
    made.emplace(std::string(name), clip);
    return clip;
}

}  // namespace zalvoria
