/*
 * Hands text to the speech service, checking first that services are installed.
 */
#include "shell/stage/read_aloud.h"

#include "platform/engine/services.h"

namespace zalvoria {

void ReadAloud(std::string_view text) {
    if (!HasServices()) {
        return;
    }
    speech().Speak(text, preferences().GetFloat("Sfx Volume"));
}

void StopReading() {
    if (HasServices()) {
        speech().Stop();
    }
}

bool ReadQuestionsOn() {
    // Without services the preference is not read at all.
    return HasServices() && preferences().GetInt(kReadQuestionsKey) == 1;
}

}  // namespace zalvoria
