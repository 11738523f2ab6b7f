/*
 * Looks the output up through a replaceable function at each call; with none set, the answer is
 * null.
 */
#include "platform/audio/audio_out.h"

namespace zalvoria {
namespace {
AudioOutFinder finder = nullptr;
}

AudioOut* InstalledAudioOut() {
    return finder ? finder() : nullptr;
}

void SetAudioOutFinder(AudioOutFinder f) {
    finder = f;
}

}  // namespace zalvoria
