/*
 * Turns one line of text at a time into a clip and plays it on the installed sound output, with
 * voice_ as the handle for stopping it or asking about it.
 */
#include "platform/audio/speech.h"

namespace zalvoria {

void ClipSpeech::Speak(std::string_view text, float volume) {
    Stop();
    // Written as a negation so that a NaN volume is refused too.
    if (text.empty() || !(volume > 0.0f)) {
        return;
    }
    AudioOut* out = InstalledAudioOut();
    if (!out) {
        return;
    }
    clip_ = Synthesise(text);
    if (clip_) {
        voice_ = out->Play(clip_, volume > 1.0f ? 1.0f : volume, false);
    }
}

void ClipSpeech::Stop() {
    if (AudioOut* out = InstalledAudioOut(); voice_ != 0 && out) {
        out->Stop(voice_);
    }
    voice_ = 0;
    clip_.reset();
}

bool ClipSpeech::IsSpeaking() const {
    const AudioOut* out = InstalledAudioOut();
    return voice_ != 0 && out && out->IsPlaying(voice_);
}

}  // namespace zalvoria
