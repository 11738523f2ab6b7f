#pragma once

#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct TextLabel;

// The language the child chose, kept in the preference "Language" (a shipped language's code;
// empty or missing: English) and for Arabic the digits in "Arabic Digits" (1: the digits of
// Arabic script). Reset progress keeps both, as it keeps the sound settings.

// Uses the stored language; a stored code the game does not ship, or a catalogue that cannot
// be read, keeps English and says so in the log.
void UseStoredLanguage();
// Uses `code` (with the stored digits) without storing it: what --language does. False with
// the reason in `error` (English kept).
bool UseLanguageCode(std::string_view code, std::string& error);
// Stores `code` and uses it; false (nothing stored, the language kept) when it cannot be used.
bool ChooseLanguage(std::string_view code);

// The language row of the settings screen: its caption shows the language in use, by its own
// name, and a tap moves on to the next shipped language (Arabic twice: with the digits 0 to 9,
// then with the digits of Arabic script, its caption showing "123" in the digits chosen).
class LanguageSetting final : public Behaviour {
public:
    Ref<TextLabel> textLanguage;

    void Start() override;
    void NextLanguage();  // bound to the row's button

private:
    void Show();
    void Rebuild();
};

}  // namespace zalvoria
