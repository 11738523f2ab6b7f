/*
 * Forwards a clip to the current player while it is attached.
 */
#include "shell/stage/play_audio.h"

namespace zalvoria {

void PlayAudio::PlayIfLive(const AudioClip& clip) {
    if (instance && instance->attached()) {
        instance->PlayAudioClip(clip);
    }
}

}  // namespace zalvoria
