#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zalvoria {

// A sound held in memory: mono samples between -1 and 1, `sampleRate` of them a second.
//
// A long clip (the music: seconds of samples, tens of milliseconds to make) may come as a
// recipe instead: `samples` stays empty, `recipe` makes `recipeCount` samples whenever they are
// needed and they are let go after use. Such a clip costs nothing until it is first heard, and
// a sound output keeps only its own converted copy. Read samples through UseSamples().
struct AudioClipData {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    std::function<std::vector<float>()> recipe;
    std::size_t recipeCount = 0;

    bool MadeLater() const { return static_cast<bool>(recipe); }
    std::size_t SampleCount() const { return MadeLater() ? recipeCount : samples.size(); }
    // Seconds the clip plays for; 0 when it has no sample rate to play at.
    float Length() const;
    // Hands `use` the samples: the clip's own, or made afresh by the recipe (cut or padded with
    // silence to `recipeCount`) and let go when `use` returns.
    void UseSamples(const std::function<void(const std::vector<float>&)>& use) const;
};

// A clip is shared by every source that plays it and never changes once made.
using AudioClip = std::shared_ptr<const AudioClipData>;

// A clip made from `recipe` each time its samples are needed (see above).
AudioClip ClipMadeLater(std::string name, int sampleRate, std::size_t count,
                        std::function<std::vector<float>()> recipe);

}  // namespace zalvoria
