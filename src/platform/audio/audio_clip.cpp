#include "platform/audio/audio_clip.h"

namespace zalvoria {

float AudioClipData::Length() const {
    if (sampleRate <= 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<double>(samples.size()) / sampleRate);
}

}  // namespace zalvoria
