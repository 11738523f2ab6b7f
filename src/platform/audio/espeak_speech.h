#pragma once

#include <memory>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/speech.h"

namespace zalvoria {

// espeak-ng's voice of the child's language (VoiceStyle, language.h; English when espeak-ng has
// none for it), in this process, a little slower and higher than its default so a young child
// follows it. Each line is made whole (about a millisecond for a question) into a
// mono clip at the voice's own rate and played as an effect.
class EspeakSpeech final : public ClipSpeech {
public:
    // The voice, or null (with the reason in `why`) when espeak-ng or its English voice data
    // cannot be started. One voice a process: a second open while one lives gives null.
    static std::unique_ptr<EspeakSpeech> Open(std::string* why = nullptr);
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    // The line as a clip, without playing it (the speech's own path, and a way to look at it).
    AudioClip Synthesise(std::string_view text) override;
    int SampleRate() const { return sampleRate_; }

private:
    explicit EspeakSpeech(int sampleRate) : sampleRate_(sampleRate) {}
    int sampleRate_;
};

// Words per minute and pitch (0 to 100) of the voice.
inline constexpr int kSpeechWordsPerMinute = 145;
inline constexpr int kSpeechPitch = 62;

}  // namespace zalvoria
