#include "shell/language_setting.h"

#include "platform/core/scene_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"
#include "platform/ui/widgets.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

bool StoredArabicDigits() {
    return preferences().GetInt(kArabicDigitsPreference) == 1;
}

}  // namespace

void UseStoredLanguage() {
    const std::string code = preferences().GetString(kLanguagePreference);
    std::string error;
    if (!code.empty() && !UseLanguageCode(code, error)) {
        Log("the stored language is passed over: " + error);
    }
}

bool UseLanguageCode(std::string_view code, std::string& error) {
    return UseLanguage(assets(), code, error, StoredArabicDigits());
}

bool ChooseLanguage(std::string_view code) {
    std::string error;
    if (!UseLanguageCode(code, error)) {
        Log("language not changed: " + error);
        return false;
    }
    preferences().SetString(kLanguagePreference, std::string(code));
    Log("language " + std::string(code));
    return true;
}

void LanguageSetting::Start() {
    Show();
}

void LanguageSetting::NextLanguage() {
    // Arabic comes twice: with the digits 0 to 9, then with the digits of Arabic script.
    if (CurrentLanguage().code == "ar") {
        const bool wasIndic = CurrentLanguage().numbers.arabicIndicDigits;
        preferences().SetInt(kArabicDigitsPreference, wasIndic ? 0 : 1);
        if (!wasIndic && ChooseLanguage("ar")) {
            Show();
            Rebuild();
            return;
        }
    }
    const auto& languages = KnownLanguages();
    std::size_t at = 0;
    while (at < languages.size() && languages[at].code != CurrentLanguage().code) {
        ++at;
    }
    // A language whose catalogue cannot be read is stepped over.
    for (std::size_t step = 1; step <= languages.size(); ++step) {
        if (ChooseLanguage(languages[(at + step) % languages.size()].code)) {
            break;
        }
    }
    Show();
    Rebuild();
}

void LanguageSetting::Rebuild() {
    // A caption composed while the screen was built ("Sums on one line: off" filled in, a
    // status line) is in the language of then: the screen is made again in the new one.
    LeaveScreen(engine().scenes().activeSceneName());
}

void LanguageSetting::Show() {
    if (!textLanguage.alive()) {
        return;
    }
    const LanguageInfo* info = FindLanguage(CurrentLanguage().code);
    textLanguage->text = info ? std::string(info->name) : CurrentLanguage().code;
    if (CurrentLanguage().code == "ar") {
        textLanguage->text += " 123";  // drawn in the digits chosen
    }
}

}  // namespace zalvoria
