#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/assets.h"
#include "platform/services/message_catalogue.h"

namespace zalvoria {

// The language the game speaks to the child. English is the game's own: its texts are written
// in English in the code, and each English text is the key of its translation in the language's
// catalogue (assets/locale/<code>/zalvoria.mo). With English, or a text the catalogue lacks,
// the English text is shown as it is, byte for byte.
//
// What is never translated: object names and paths, preference keys and stored values, log
// lines, and the plain number texts the game reads and compares ("." always).

// How a language writes the numbers it shows: its decimal sign and digits.
struct NumberStyle {
    std::string_view decimalSign = ".";
    bool arabicIndicDigits = false;  // U+0660 to U+0669 in place of 0 to 9
};

// How a language's voice reads a line: espeak-ng's voice on the desktop, the page's speech
// language in a browser, and the decimal sign the voice reads as one ("3,5" is "drei Komma
// fünf"; the Arabic voice reads "3.5" and drops the Arabic decimal sign). A voice that reads
// only numbers (the Chinese one spells every other character out as Latin letters and tone
// digits) is given the numbers of a line and nothing else.
struct VoiceStyle {
    std::string_view espeakVoice = "en-us";
    std::string_view pageLanguage = "en-US";
    std::string_view decimalSign = ".";
    bool numbersOnly = false;
};

// A language the game ships: its code (the preference's value), its own name for itself, and
// how it writes and reads numbers.
struct LanguageInfo {
    std::string_view code;
    std::string_view name;
    NumberStyle numbers;
    bool rightToLeft = false;
    VoiceStyle voice;
};
const std::vector<LanguageInfo>& KnownLanguages();
// The shipped language of `code`; null when there is none.
const LanguageInfo* FindLanguage(std::string_view code);

inline constexpr std::string_view kEnglish = "en";
// The preference that keeps the chosen language's code (empty: English).
inline constexpr const char* kLanguagePreference = "Language";
// Arabic written with the digits of Arabic script; an integer preference, 1 for them.
inline constexpr const char* kArabicDigitsPreference = "Arabic Digits";

struct Language {
    std::string code{kEnglish};
    MessageCatalogue catalogue;
    NumberStyle numbers;
    bool rightToLeft = false;  // its texts read, and its screens run, from the right
};

// The language in use (English until one is chosen).
const Language& CurrentLanguage();
// How the voice reads the language in use (English's for a code the game does not ship).
const VoiceStyle& CurrentVoice();
void UseLanguage(Language language);
// Loads the catalogue of the shipped language `code` from `assets` and uses it. English needs
// none. False (with the reason in `error`, English kept) for a code the game does not ship or a
// catalogue that is missing or damaged.
bool UseLanguage(const Assets& assets, std::string_view code, std::string& error,
                 bool arabicIndicDigits = false);

// Uses a language for its lifetime and puts the one before back (tests).
class LanguageScope {
public:
    explicit LanguageScope(Language language);
    ~LanguageScope();
    LanguageScope(const LanguageScope&) = delete;
    LanguageScope& operator=(const LanguageScope&) = delete;

private:
    Language previous_;
};

// The text in the current language. `english` stays alive as long as the result is used.
const std::string& Translated(const std::string& english);
std::string T(std::string_view english);
// The form of a counting text for `n` in the current language; in English (or a text the
// catalogue lacks) `singular` for 1 and `plural` otherwise.
std::string TN(std::string_view singular, std::string_view plural, long long n);

// `text` with each named placeholder ("{name}") replaced by its value; placeholders without a
// value, and braces around anything else, stay as written.
std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// A line of the game's, already in the current language with its numbers in plain digits, as
// the current language's voice is given it: each number in plain digits (groups joined, the
// language's own digits and decimal sign turned back) with the voice's decimal sign, and a sign
// between two numbers ("+", "-", "\u2212", "x", "\u00d7", "\u00f7", "=") said by the catalogue's
// words for it ("plus", "minus", "times", "divided by", "is"). For a voice that reads only
// numbers, the line's numbers alone, one after another. English lines are read by
// SpokenSentence (number_words.h) instead, in words.
std::string VoiceLine(std::string_view line);

// A text as it is drawn: every number in it (a piece between blanks that is digits with at most
// one "."), grouped in threes when `groupDigits` (grouped_number.h), written with the language's
// decimal sign and digits. Other pieces stay as they are.
std::string DrawnNumbers(std::string_view text, const NumberStyle& style, bool groupDigits);

}  // namespace zalvoria
