#include "platform/audio_source.h"

#include "platform/services.h"

namespace zalvoria {

// A copy plays nothing yet: it shares the clip and settings but not the voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other), clip(other.clip), volume(other.volume), loop(other.loop) {}

void AudioSource::Play() {
    if (!HasServices())
        return;
    Stop();
    if (clip)
        voice_ = audioOut().Play(clip, volume, loop);
}

void AudioSource::Stop() {
    if (voice_ != 0 && HasServices())
        audioOut().Stop(voice_);
    voice_ = 0;
}

void AudioSource::SetVolume(float v) {
    volume = v;
    if (voice_ != 0 && HasServices())
        audioOut().SetVolume(voice_, v);
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && HasServices() && audioOut().IsPlaying(voice_);
}

}  // namespace zalvoria
