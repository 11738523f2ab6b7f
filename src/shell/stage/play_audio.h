#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/instance_slot.h"
#include "shell/stage/one_shot_player.h"

namespace zalvoria {

// The scene's player of sound effects, reached through its class-wide slot: every other
// behaviour plays its effects here (see OneShotPlayer for how each effect plays).
class PlayAudio : public OneShotPlayer, public InstanceSlot<PlayAudio> {
public:
    // Authored with the scene, each optional.
    AudioClip clipButtonClick;
    AudioClip clipButtonClose;
    AudioClip clipPress;

    void Awake() override { TakeInstanceSlot(); }

    void PlayAudioClipButton() { PlayAudioClip(clipButtonClick); }
    void PlayAudioClipButtonClose() { PlayAudioClip(clipButtonClose); }
    void PlayAudioClipPress() { PlayAudioClip(clipPress); }

    // The live player's PlayAudioClip; nothing when no player lives in this scene, so a scene
    // without sound still plays on.
    static void PlayIfLive(const AudioClip& clip);
};

}  // namespace zalvoria
