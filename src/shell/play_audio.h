#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class AudioSource;

// The scene's player of sound effects. Every effect gets its own "TempAudio" object at the
// effect volume stored at that moment ("Sfx Volume", 0 when missing), so effects overlap freely
// and each keeps the volume it started with; the object is removed when its clip ends.
class PlayAudio : public Behaviour, public InstanceSlot<PlayAudio> {
public:
    // Authored with the scene, each optional.
    AudioClip clipButtonClick;
    AudioClip clipButtonClose;
    AudioClip clipPress;

    void Awake() override { TakeInstanceSlot(); }

    // Plays `clip` once at this object's place; a missing clip plays nothing.
    void PlayAudioClip(const AudioClip& clip);
    void PlayAudioClipButton() { PlayAudioClip(clipButtonClick); }
    void PlayAudioClipButtonClose() { PlayAudioClip(clipButtonClose); }
    void PlayAudioClipPress() { PlayAudioClip(clipPress); }

    // Plays `sfx` on a new object at the world position `location`. A looping effect is never
    // removed here: the caller owns it through the returned source.
    virtual AudioSource& PlaySound(const AudioClip& sfx, Vec2 location, bool loop);

    // The live player's PlayAudioClip; nothing when no player lives in this scene, so a scene
    // without sound still plays on.
    static void PlayIfLive(const AudioClip& clip);
};

}  // namespace zalvoria
