#include "scenes/kit/name_on_hold.h"

#include "platform/services/language.h"
#include "platform/services/number_words.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria::kit {

namespace {

// The key's name in the child's language: a digit as the voice reads the digit, any other name
// from the catalogue; a voice that reads only numbers says a digit and nothing else.
std::string SpokenName(const std::string& english) {
    if (CurrentLanguage().code == kEnglish) {
        return english;
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        if (DigitWord(digit) == english) {
            return std::string(1, digit);
        }
    }
    return CurrentVoice().numbersOnly ? std::string() : T(english);
}

}  // namespace

void NameOnHold::OnPointerDown(const PointerEvent&) {
    said_ = false;
    if (hold_ != 0) {
        StopCoroutine(hold_);
    }
    hold_ = StartCoroutine(IEHold());
}

void NameOnHold::OnPointerUp(const PointerEvent&) {
    if (hold_ != 0) {
        StopCoroutine(hold_);
        hold_ = 0;
    }
}

void NameOnHold::OnDisable() {
    hold_ = 0;
    said_ = false;
}

bool NameOnHold::TakeSaid() {
    const bool said = said_;
    said_ = false;
    return said;
}

Routine NameOnHold::IEHold() {
    co_await WaitForSeconds{holdSeconds};
    hold_ = 0;
    said_ = true;
    ReadAloud(SpokenName(spoken));
}

}  // namespace zalvoria::kit
