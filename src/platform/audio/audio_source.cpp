/*
 * Tracks one voice per source, with 0 meaning none, and asks for the installed output anew in each
 * call.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_out.h"

namespace zalvoria {

// A copy plays nothing yet: it shares the clip and settings but not the voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop) {}

void AudioSource::Play() {
    AudioOut* out = InstalledAudioOut();
    if (!out) {
        return;
    }
    // The earlier voice ends first, since its id is about to be overwritten and could no longer be
    // stopped.
    Stop();
    if (clip) {
        voice_ = out->Play(clip, volume, loop);
    }
}

void AudioSource::Stop() {
    if (AudioOut* out = InstalledAudioOut(); voice_ != 0 && out) {
        out->Stop(voice_);
    }
    // Cleared even without an output, so the old id is not used on a later one.
    voice_ = 0;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (AudioOut* out = InstalledAudioOut(); voice_ != 0 && out) {
        out->SetVolume(voice_, v);
    }
}

bool AudioSource::isPlaying() const {
    const AudioOut* out = InstalledAudioOut();
    // A voice that ended by itself leaves its id in voice_, so the output has to be asked as well.
    return voice_ != 0 && out && out->IsPlaying(voice_);
}

}  // namespace zalvoria
