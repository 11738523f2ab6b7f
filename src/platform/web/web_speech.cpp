/*
 * Reads lines aloud through the browser's speechSynthesis, reached by small JavaScript functions
 * that do nothing, or answer 0, where the browser lacks it.
 */
#include "platform/web/web_speech.h"

#include <emscripten.h>

#include <string>

#include "platform/services/language.h"

namespace zalvoria {
namespace {

// clang-format off
EM_JS(void, PageSpeak, (const char* text, const char* language, float volume), {
    if (typeof speechSynthesis === 'undefined') return;
    speechSynthesis.cancel();
    const line = new SpeechSynthesisUtterance(UTF8ToString(text));
    line.lang = UTF8ToString(language);
    line.rate = 0.9;
    line.pitch = 1.2;
    line.volume = Math.max(0, Math.min(1, volume));
    speechSynthesis.speak(line);
});

EM_JS(void, PageStopSpeaking, (), {
    if (typeof speechSynthesis !== 'undefined') speechSynthesis.cancel();
});

EM_JS(int, PageIsSpeaking, (), {
    return typeof speechSynthesis !== 'undefined' && speechSynthesis.speaking ? 1 : 0;
});
// clang-format on

}  // namespace

void WebSpeech::Speak(std::string_view text, float volume) {
    // Empty text or a volume of 0 still cuts off the line being read, just as Stop() does.
    if (text.empty() || volume <= 0.0f) {
        PageStopSpeaking();
        return;
    }
    // A string_view need not end in a zero byte, which UTF8ToString looks for; these copies add it
    // and outlive the call.
    const std::string line(text);
    const std::string language(CurrentVoice().pageLanguage);
    PageSpeak(line.c_str(), language.c_str(), volume);
}

void WebSpeech::Stop() {
    PageStopSpeaking();
}

bool WebSpeech::IsSpeaking() const {
    return PageIsSpeaking() != 0;
}

}  // namespace zalvoria
