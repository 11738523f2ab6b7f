#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class AudioSource;

// What every effect player of the game does: each effect gets its own "TempAudio" object at the
// effect volume stored at that moment ("Sfx Volume", 0 when missing), so effects overlap freely
// and each keeps the volume it started with; the object is removed when its clip ends.
class OneShotPlayer : public Behaviour {
public:
    // Plays `clip` once at this object's place; a missing clip plays nothing.
    void PlayAudioClip(const AudioClip& clip);

    // Plays `sfx` on a new object at the world position `location`. A looping effect is never
    // removed here: the caller owns it through the returned source.
    virtual AudioSource& PlaySound(const AudioClip& sfx, Vec2 location, bool loop);
};

}  // namespace zalvoria
