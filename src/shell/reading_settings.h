#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// The preference keys of the reading settings, kept like the sound settings (a reset of the
// progress leaves them): the face of the letters (0 plain, 1 Andika, 2 OpenDyslexic) and the
// text size (0 normal, 1 large, 2 larger). Whether new questions are read aloud is
// kReadQuestionsKey (shell/stage/read_aloud.h).
inline constexpr const char* kLettersKey = "Letters";
inline constexpr const char* kTextSizeKey = "Text Size";

// The reading part of the settings: reading new questions aloud (a switch), the face of the
// letters and the text size (a choice of three each). A new face or size is stored and the
// screen is built again in it, so the child sees the choice at once.
class ReadingSettings final : public Behaviour {
public:
    Ref<TextLabel> textReadQuestions;  // the switch's caption: "Read questions to me: on"
    std::string sceneName;             // the screen built again after a choice

    void Start() override { ShowSwitch(); }
    void ToggleReadQuestions();
    // `stored` is the face's or size's number (see the keys above).
    void ChooseLetters(int stored);
    void ChooseTextSize(int stored);

private:
    void ShowSwitch();
    void Choose(const char* key, int stored);
};

}  // namespace zalvoria
