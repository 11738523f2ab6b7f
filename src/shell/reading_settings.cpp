/*
 * Stores the reading choices and shows them: the read-aloud switch only rewrites its caption,
 * while letters and text size share Choose, which has the whole screen built again.
 */
#include "shell/reading_settings.h"

#include "platform/engine/services.h"
#include "platform/services/language.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {

void ReadingSettings::ToggleReadQuestions() {
    const bool on = !ReadQuestionsOn();
    preferences().SetInt(kReadQuestionsKey, on ? 1 : 0);
    // ShowSwitch reads the setting back, so it has to follow the store.
    ShowSwitch();
    ReadAloud(on ? T("I will read each question to you.") : T("Questions are not read."));
}

void ReadingSettings::ChooseLetters(int stored) {
    Choose(kLettersKey, stored);
}

void ReadingSettings::ChooseTextSize(int stored) {
    Choose(kTextSizeKey, stored);
}

void ReadingSettings::Choose(const char* key, int stored) {
    // Tapping the choice already in use ends here, without rebuilding the screen.
    if (preferences().GetInt(key) == stored) {
        return;
    }
    preferences().SetInt(key, stored);
    // With no scene name the choice is still stored, but nothing is rebuilt.
    if (!sceneName.empty()) {
        LeaveScreen(sceneName);
    }
}

void ReadingSettings::ShowSwitch() {
    if (textReadQuestions) {
        textReadQuestions->text =
            ReadQuestionsOn() ? T("Read questions to me: on") : T("Read questions to me: off");
    }
}

}  // namespace zalvoria
