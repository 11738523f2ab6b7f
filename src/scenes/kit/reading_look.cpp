/*
 * Holds one text scale shared by the screens, set from the stored settings and read back as labels
 * are built. A label takes its size once, so the settings must be taken up before the first label
 * is made.
 */
#include "scenes/kit/reading_look.h"

#include "platform/engine/services.h"
#include "platform/ui/letters.h"
#include "shell/reading_settings.h"

namespace zalvoria::kit {
namespace {
float scale = 1.0f;
}

TextSize TextSizeFrom(int stored) {
    // The range is checked before the cast: 2 gives larger, while 3 or -1 gives normal.
    return stored >= 0 && stored < kTextSizeCount ? static_cast<TextSize>(stored)
                                                  : TextSize::normal;
}

float TextScaleOf(TextSize size) {
    switch (size) {
        case TextSize::large:
            return 1.15f;
        case TextSize::larger:
            return 1.3f;
        case TextSize::normal:
            break;
    }
    return 1.0f;
}

const char* TextSizeName(TextSize size) {
    switch (size) {
        case TextSize::large:
            return "Large";
        case TextSize::larger:
            return "Larger";
        case TextSize::normal:
            break;
    }
    return "Normal";
}

float TextScale() {
    return scale;
}

void TakeUpReadingSettings() {
    if (!HasServices()) {
        // Both are reset, so neither keeps a value from an earlier screen.
        SetLetters(Letters::plain);
        scale = 1.0f;
        return;
    }
    SetLetters(LettersFrom(preferences().GetInt(kLettersKey)));
    scale = TextScaleOf(TextSizeFrom(preferences().GetInt(kTextSizeKey)));
}

}  // namespace zalvoria::kit
