/*
 * Plays a sound by creating a temporary object with its own AudioSource, which gets its clip,
 * volume and loop flag before it starts.
 */
#include "shell/stage/one_shot_player.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/engine/services.h"

namespace zalvoria {

void OneShotPlayer::PlayAudioClip(const AudioClip& clip) {
    if (clip) {
        PlaySound(clip, gameObject().position(), false);
    }
}

AudioSource& OneShotPlayer::PlaySound(const AudioClip& sfx, Vec2 location, bool loop) {
    World& world = gameObject().world();
    GameObject& temp = world.Create("TempAudio");
    temp.SetPosition(location);
    auto& source = temp.AddComponent<AudioSource>();
    source.clip = sfx;
    source.volume = HasServices() ? preferences().GetFloat("Sfx Volume") : 0.0f;
    source.loop = loop;
    source.Play();
    if (!loop) {
        // The clip's length is the delay before removal; a missing clip gives 0.
        world.Destroy(temp, sfx ? sfx->Length() : 0.0f);
    }
    return source;
}

}  // namespace zalvoria
