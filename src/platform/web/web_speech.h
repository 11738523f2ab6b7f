#pragma once

#include <string_view>

#include "platform/audio/speech.h"

namespace zalvoria {

// The browser's own voice (speechSynthesis): a line is handed to it whole, in the child's
// language (VoiceStyle, language.h), at a child's pace; a new line cancels the one still being
// read. A browser with no voices reads nothing and says nothing of it.
class WebSpeech final : public Speech {
public:
    void Speak(std::string_view text, float volume) override;
    void Stop() override;
    bool IsSpeaking() const override;
};

}  // namespace zalvoria
