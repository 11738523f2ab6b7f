/*
 * Gives each effect a throwaway object with its own source: PlayAudioClip and the static
 * PlayIfLive both end in PlaySound, which builds the object and times its removal.
 */
#include "shell/play_audio.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"

namespace zalvoria {

void PlayAudio::PlayAudioClip(const AudioClip& clip) {
    if (!clip) {
        return;
    }
    PlaySound(clip, gameObject().position(), false);
}

AudioSource& PlayAudio::PlaySound(const AudioClip& sfx, Vec2 location, bool loop) {
    World& world = gameObject().world();
    GameObject& temp = world.Create("TempAudio");
    temp.SetPosition(location);
    auto& source = temp.AddComponent<AudioSource>();
    source.clip = sfx;
    // Without services there are no preferences to read, so the effect runs at volume 0.
    source.volume = HasServices() ? preferences().GetFloat("Sfx Volume") : 0.0f;
    source.loop = loop;
    source.Play();
    if (!loop) {
        world.Destroy(temp, sfx ? sfx->Length() : 0.0f);
    }
    return source;
}

void PlayAudio::PlayIfLive(const AudioClip& clip) {
    // PlayAudioClip needs gameObject(), so an unattached player is passed over.
    if (instance && instance->attached()) {
        instance->PlayAudioClip(clip);
    }
}

}  // namespace zalvoria
