#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zalvoria {

// A sound held in memory: mono samples between -1 and 1, `sampleRate` of them a second.
struct AudioClipData {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    // Seconds the clip plays for; 0 when it has no sample rate to play at.
    float Length() const;
};

// A clip is shared by every source that plays it and never changes once made.
using AudioClip = std::shared_ptr<const AudioClipData>;

}  // namespace zalvoria
