/*
 * Turns the digits in a text into English words, working on the characters themselves, so zeros
 * after the point and long numbers keep their written form. SpokenSentence copies ordinary
 * characters and hands each number it finds to NumberWords, which splits it at the point, reads
 * the left part in groups of three and the right part digit by digit. TypedWords tries NumberWords
 * first and otherwise names single characters. When the current language is not English, these two
 * give the whole text to VoiceLine, while NumberWords and DigitWord answer in English regardless.
 */
#include "platform/services/number_words.h"

#include <array>
#include <cstddef>

#include "platform/services/language.h"

namespace zalvoria {
namespace {

// Indexed by value, so the order must stay; the first ten entries also serve DigitWord.
constexpr std::array<std::string_view, 20> kSmall = {
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// Indexed by the tens digit. The first two stay empty because Hundreds takes values below 20 from
// kSmall.
constexpr std::array<std::string_view, 10> kTens = {
    "", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
// The names of the groups of three digits, from the units up.
constexpr std::array<std::string_view, 5> kGroups = {"", "thousand", "million", "billion",
                                                     "trillion"};
// Five group names of three digits each give 15.
constexpr std::size_t kMostWholeDigits = kGroups.size() * 3;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Words for 1 to 999.
std::string Hundreds(int value) {
    std::string words;
    if (value >= 100) {
        words += kSmall[value / 100];
        words += " hundred";
        value %= 100;
        // A round hundred ends here; going on would add kSmall[0] and read 300 as "three hundred
        // zero".
        if (value == 0) {
            return words;
        }
        words += ' ';
    }
    if (value < 20) {
        words += kSmall[value];
    } else {
        words += kTens[value / 10];
        if (value % 10 != 0) {
            words += '-';
            words += kSmall[value % 10];
        }
    }
    return words;
}

void AppendDigits(std::string& words, std::string_view digits) {
    for (const char c : digits) {
        if (!words.empty()) {
            words += ' ';
        }
        words += DigitWord(c);
    }
}

// Words for a run of digits before the point (leading zeros read as the value they make).
std::string WholeWords(std::string_view digits) {
    // Trimming comes before the length check, so leading zeros do not count towards the limit. The
    // last digit stays: "007" becomes "7" and "000" becomes "0".
    while (digits.size() > 1 && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    if (digits.size() > kMostWholeDigits) {
        std::string words;
        AppendDigits(words, digits);
        return words;
    }
    // The loop below skips groups of value zero, so without this a zero would give no words at
    // all.
    if (digits == "0") {
        return "zero";
    }
    std::string words;
    const std::size_t groups = (digits.size() + 2) / 3;
    std::size_t start = 0;
    for (std::size_t g = groups; g-- > 0;) {
        // Only the first group can be shorter than three digits. For "97823" there are 2 groups: g
        // = 1 takes 5 - 0 - 3 = 2 digits (97), then g = 0 takes 5 - 2 - 0 = 3 digits (823).
        const std::size_t length = digits.size() - start - g * 3;
        int value = 0;
        for (const char c : digits.substr(start, length)) {
            value = value * 10 + (c - '0');
        }
        start += length;
        // An empty group gets no name either: "1000005" is "one million, five".
        if (value == 0) {
            continue;
        }
        if (!words.empty()) {
            words += ", ";
        }
        words += Hundreds(value);
        if (g > 0) {
            words += ' ';
            words += kGroups[g];
        }
    }
    return words;
}

// The gaps a drawn number may be grouped with: the narrow no-break space, the thin space.
constexpr std::string_view kGroupGaps[] = {"\u202F", "\u2009"};

// The length of a group gap at the front of `text`, followed by three digits; 0 when none.
std::size_t GroupGapAt(std::string_view text) {
    for (const std::string_view gap : kGroupGaps) {
        // Exactly three digits must follow. A gap before four digits does not group, so the
        // numbers on its two sides are read separately.
        if (text.substr(0, gap.size()) == gap && text.size() >= gap.size() + 3 &&
            IsDigit(text[gap.size()]) && IsDigit(text[gap.size() + 1]) &&
            IsDigit(text[gap.size() + 2]) &&
            (text.size() == gap.size() + 3 || !IsDigit(text[gap.size() + 3]))) {
            return gap.size();
        }
    }
    return 0;
}

}  // namespace

std::string SpokenSentence(std::string_view sentence) {
    if (CurrentLanguage().code != kEnglish) {
        return VoiceLine(sentence);
    }
    std::string spoken;
    std::size_t i = 0;
    while (i < sentence.size()) {
        const char c = sentence[i];
        // A sign counts only when a digit follows and none comes before it: "-5" is "minus five",
        // but the hyphen in "3-5" is copied as it stands.
        const bool signed_ = (c == '+' || c == '-') && i + 1 < sentence.size() &&
                             IsDigit(sentence[i + 1]) && (i == 0 || !IsDigit(sentence[i - 1]));
        // The bytes of a multi-byte UTF-8 character are not digits, so they pass through here one
        // by one, unchanged.
        if (!IsDigit(c) && !signed_) {
            spoken += c;
            ++i;
            continue;
        }
        if (signed_) {
            spoken += c == '+' ? "plus " : "minus ";
            ++i;
        }
        std::string digits;
        while (i < sentence.size()) {
            if (IsDigit(sentence[i])) {
                digits += sentence[i++];
            } else if (const std::size_t gap = GroupGapAt(sentence.substr(i)); gap > 0) {
                // The gap is dropped, so both sides run together in `digits`.
                i += gap;
            } else if (sentence[i] == '.' && i + 1 < sentence.size() && IsDigit(sentence[i + 1]) &&
                       digits.find('.') == std::string::npos) {
                // A point joins the number only before a digit and only once, so the full stop
                // after "costs 2." stays punctuation.
                digits += sentence[i++];
            } else {
                break;
            }
        }
        // `digits` starts with a digit and has at most one point, which NumberWords accepts; the
        // sign was already spoken above.
        spoken += NumberWords(digits).value_or(digits);
    }
    return spoken;
}

std::string_view DigitWord(char digit) {
    return IsDigit(digit) ? kSmall[digit - '0'] : std::string_view{};
}

std::optional<std::string> NumberWords(std::string_view number) {
    std::string words;
    if (!number.empty() && number.front() == '-') {
        words = "minus ";
        number.remove_prefix(1);
    }
    const std::size_t point = number.find('.');
    const std::string_view whole = number.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : number.substr(point + 1);
    bool anyDigit = false;
    for (const std::string_view part : {whole, fraction}) {
        // A second point or a second sign lands in one of the two parts and is refused here.
        for (const char c : part) {
            if (!IsDigit(c)) {
                return std::nullopt;
            }
            anyDigit = true;
        }
    }
    // "", "-" and "." hold no wrong character, yet are no number.
    if (!anyDigit) {
        return std::nullopt;
    }
    words += whole.empty() ? "zero" : WholeWords(whole);
    if (point != std::string_view::npos) {
        words += " point";
        for (const char c : fraction) {
            words += ' ';
            words += DigitWord(c);
        }
    }
    return words;
}

std::string TypedWords(std::string_view typed) {
    if (typed.empty()) {
        return {};
    }
    if (CurrentLanguage().code != kEnglish) {
        return VoiceLine(typed);
    }
    if (auto words = NumberWords(typed)) {
        return *std::move(words);
    }
    // Reached by text such as "-" or "1-2", which becomes "one minus two".
    std::string words;
    for (const char c : typed) {
        const std::string_view name = c == '.'   ? std::string_view{"point"}
                                      : c == '-' ? std::string_view{"minus"}
                                                 : DigitWord(c);
        // A character without a name is left out silently.
        if (name.empty()) {
            continue;
        }
        if (!words.empty()) {
            words += ' ';
        }
        words += name;
    }
    return words;
}

}  // namespace zalvoria
