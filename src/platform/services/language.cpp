/*
 * Holds the one language in use and turns the game's English texts and plain numbers into what
 * that language shows and says. UseLanguage finds the code in the table of shipped languages,
 * reads its catalogue and puts the finished result in place; the text lookups and VoiceLine then
 * read that shared state at each call, so a string taken earlier stays in the earlier language.
 * DrawnNumbers works apart from it, on the style it is given. Both number paths start from plain
 * digits with "." as the point.
 */
#include "platform/services/language.h"

#include <algorithm>

#include "platform/services/grouped_number.h"

namespace zalvoria {

namespace {

// Built as English at the first call, so it is ready however early a text is asked for. The object
// itself stays put; a switch replaces its contents under the same reference. Nothing here locks
// it.
Language& Current() {
    static Language language;
    return language;
}

// Accepts one leading minus, digits and at most one point, so "-4.5" and "12." pass while "1.2.3",
// "-" and an empty piece do not.
bool IsNumber(std::string_view piece) {
    if (piece.starts_with('-') && piece.size() > 1) {
        piece.remove_prefix(1);
    }
    const auto points = std::count(piece.begin(), piece.end(), '.');
    return !piece.empty() && points <= 1 && std::all_of(piece.begin(), piece.end(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9');
    });
}

// Bytes other than "." and the digits pass through one by one, which keeps a minus and the UTF-8
// bytes of a group gap whole. With "," as the sign, "-12.5" becomes "-12,5".
std::string Written(std::string_view number, const NumberStyle& style) {
    std::string out;
    for (char c : number) {
        if (c == '.') {
            out += style.decimalSign;
        } else if (style.arabicIndicDigits && c >= '0' && c <= '9') {
            // U+0660 + digit, in UTF-8: D9 A0 to D9 A9.
            out += '\xd9';
            // For '5' this is 0xA5, so the pair D9 A5 spells U+0665.
            out += char(0xa0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

// Built once and never changed, so the pointers FindLanguage gives out stay good for the rest of
// the run. The bool that stands alone in a row is rightToLeft; Arabic starts with Latin digits,
// and UseLanguage switches them on request.
const std::vector<LanguageInfo>& KnownLanguages() {
    static const std::vector<LanguageInfo> languages = {
        {"en", "English", {"."}, false, {"en-us", "en-US", "."}},
        {"es", "Español", {","}, false, {"es", "es", ","}},
        {"fr", "Français", {","}, false, {"fr", "fr", ","}},
        {"pt-BR", "Português", {","}, false, {"pt-br", "pt-BR", ","}},
        {"de", "Deutsch", {","}, false, {"de", "de", ","}},
        {"ru", "Русский", {","}, false, {"ru", "ru", ","}},
        {"id", "Bahasa Indonesia", {","}, false, {"id", "id", ","}},
        {"ar", "العربية", {"."}, true, {"ar", "ar", "."}},
        {"zh-Hans", "中文", {"."}, false, {"cmn", "zh-CN", ".", true}},
    };
    return languages;
}

// The match is exact: "pt-BR" is found, "pt" or "pt-br" is not.
const LanguageInfo* FindLanguage(std::string_view code) {
    for (const LanguageInfo& info : KnownLanguages()) {
        if (info.code == code) {
            return &info;
        }
    }
    return nullptr;
}

const Language& CurrentLanguage() {
    return Current();
}

// Looked up afresh from the code at each call, so it follows a switch at once. The fallback serves
// a Language set directly with a code outside the table.
const VoiceStyle& CurrentVoice() {
    static const VoiceStyle english;
    const LanguageInfo* info = FindLanguage(Current().code);
    return info ? info->voice : english;
}

// The old catalogue goes with the old language, so references from Translated and pointers into
// that catalogue must not be kept across this call.
void UseLanguage(Language language) {
    Current() = std::move(language);
}

// Everything is gathered in a local Language and put in use only at the end. Each failure returns
// before that, so the language in use stays as it was, with no half-loaded mix.
bool UseLanguage(const Assets& assets, std::string_view code, std::string& error,
                 bool arabicIndicDigits) {
    const LanguageInfo* info = FindLanguage(code.empty() ? kEnglish : code);
    if (!info) {
        error = "no language " + std::string(code) + " in this game";
        return false;
    }
    Language language;
    language.code = std::string(info->code);
    language.numbers = info->numbers;
    language.rightToLeft = info->rightToLeft;
    // The digits preference counts for Arabic alone and is ignored for other codes. Only the drawn
    // style changes; the voice keeps its own decimal sign from the table.
    if (arabicIndicDigits && info->code == "ar") {
        language.numbers = {"\u066B", true};  // the Arabic decimal separator
    }
    // English keeps an empty catalogue: each lookup misses and falls back to the English text.
    if (info->code != kEnglish) {
        const std::string name = "locale/" + language.code + "/zalvoria.mo";
        try {
            std::string why;
            auto catalogue = MessageCatalogue::Read(assets.Read(name), &why);
            if (!catalogue) {
                error = name + ": " + why;
                return false;
            }
            language.catalogue = std::move(*catalogue);
        } catch (const MissingAsset& e) {
            // Only a missing asset is turned into a false result here; other exceptions pass on to
            // the caller.
            error = e.what();
            return false;
        }
    }
    UseLanguage(std::move(language));
    return true;
}

// The old language is moved out, not copied, so the body must fill Current() again at once. Nested
// scopes unwind correctly because the inner one is destroyed first.
LanguageScope::LanguageScope(Language language) : previous_(std::move(Current())) {
    Current() = std::move(language);
}

LanguageScope::~LanguageScope() {
    Current() = std::move(previous_);
}

// The reference points either into the catalogue or at the argument itself, so it also ends with
// the next language switch.
const std::string& Translated(const std::string& english) {
    const std::string* found = Current().catalogue.Find(english);
    return found ? *found : english;
}

// Returns a copy, so unlike Translated it can take a temporary and its result outlives a switch.
std::string T(std::string_view english) {
    const std::string* found = Current().catalogue.Find(english);
    return found ? *found : std::string(english);
}

// The form comes from the language's rule: in Russian 3 asks for form 1 and 21 for form 0. If that
// one form is absent or empty, the English pair is used, chosen by the English rule.
std::string TN(std::string_view singular, std::string_view plural, long long n) {
    const Language& language = Current();
    if (const std::string* found =
            language.catalogue.FindForm(singular, PluralForm(language.code, n))) {
        return *found;
    }
    return std::string(n == 1 ? singular : plural);
}

// Goes through the text once, left to right. Inserted values are not read again, so a value that
// contains "{name}" shows up literally. If a name is given twice, the first pair wins.
std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
        // No further complete pair of braces: the rest is copied below as it stands.
        if (close == std::string_view::npos) {
            break;
        }
        out += text.substr(at, open - at);
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [name](const auto& v) { return v.first == name; });
        if (value != values.end()) {
            out += value->second;
            at = close + 1;
        } else {
            // Only the brace is passed over, so a real placeholder behind it is still found: with
            // n = 5, "{a {n}" gives "{a 5".
            out += '{';  // not a placeholder of ours: kept, and what follows read on
            at = open + 1;
        }
    }
    out += text.substr(at);
    return out;
}

namespace {

// Takes a position past the end as "no digit", so NumberAt can look behind a sign without a check
// of its own.
bool IsDigitAt(std::string_view text, std::size_t at) {
    return at < text.size() && text[at] >= '0' && text[at] <= '9';
}

// The length of an Arabic-Indic digit (U+0660 to U+0669) at `at`, and its value; 0 if none.
std::size_t IndicDigitAt(std::string_view text, std::size_t at, char& digit) {
    // The casts matter where char is signed: there 0xA0 would be negative and fail the comparison.
    if (at + 1 < text.size() && text[at] == '\xd9' && (unsigned char)text[at + 1] >= 0xa0 &&
        (unsigned char)text[at + 1] <= 0xa9) {
        digit = char('0' + ((unsigned char)text[at + 1] - 0xa0));
        return 2;
    }
    return 0;
}

// The number that starts at `at` (Latin or Arabic-Indic digits, with groups and one decimal
// sign between digits), in plain digits with "." as its point; `at` moves past it. Empty when
// no digit starts there.
std::string NumberAt(std::string_view text, std::size_t& at, const NumberStyle& drawn) {
    std::string digits;
    bool point = false;
    while (at < text.size()) {
        char d = 0;
        if (IsDigitAt(text, at)) {
            digits += text[at++];
            continue;
        }
        if (const std::size_t n = IndicDigitAt(text, at, d)) {
            digits += d;
            at += n;
            continue;
        }
        // A sign cannot open a number. `at` has not moved here, and the result is empty.
        if (digits.empty()) {
            break;
        }
        // A gap or a decimal sign counts only with a digit after it.
        std::size_t sign = 0;
        bool isPoint = false;
        for (const std::string_view s : {kDigitGroupGap, std::string_view{"."}, drawn.decimalSign,
                                         std::string_view{"\u066B"}}) {
            if (!s.empty() && text.substr(at, s.size()) == s) {
                sign = s.size();
                isPoint = s != kDigitGroupGap;
                break;
            }
        }
        char next = 0;
        // A second point ends the number: "1.2.3" gives "1.2" and leaves `at` on the next ".". In
        // the same way the full stop in "5." is left for the caller.
        if (sign == 0 || (!IsDigitAt(text, at + sign) && !IndicDigitAt(text, at + sign, next)) ||
            (isPoint && point)) {
            break;
        }
        if (isPoint) {
            digits += '.';
            point = true;
        }
        at += sign;
    }
    return digits;
}

// The catalogue's word for a sign written between two numbers; empty for anything else.
std::string SignWord(std::string_view sign) {
    // The whole token must match, so an "x" inside a word is left alone.
    if (sign == "+") {
        return T("plus");
    }
    if (sign == "-" || sign == "\u2212") {
        return T("minus");
    }
    if (sign == "x" || sign == "\u00d7") {
        return T("times");
    }
    if (sign == "\u00f7") {
        return T("divided by");
    }
    if (sign == "=") {
        return T("is");
    }
    return {};
}

}  // namespace

std::string VoiceLine(std::string_view line) {
    const Language& language = Current();
    const VoiceStyle& voice = CurrentVoice();
    std::vector<std::string> numbers;
    std::string out;
    std::size_t at = 0;
    // Each turn moves `at` forward: a digit at `at` makes NumberAt take at least that digit, and
    // the last line copies one byte.
    while (at < line.size()) {
        char d = 0;
        if (IsDigitAt(line, at) || IndicDigitAt(line, at, d)) {
            const std::string number = NumberAt(line, at, language.numbers);
            numbers.push_back(number);
            for (const char c : number) {
                out += c == '.' ? voice.decimalSign : std::string_view(&c, 1);
            }
            continue;
        }
        // A sign standing alone between blanks: its word.
        if (line[at] == ' ') {
            // The blank after the sign is not consumed, so it can open the next token. "7 - 2 = ?"
            // becomes "7 minus 2 is ?" in English words. A sign at the very end has no blank after
            // it and is copied as written.
            const std::size_t end = line.find(' ', at + 1);
            if (end != std::string_view::npos) {
                const std::string word = SignWord(line.substr(at + 1, end - at - 1));
                if (!word.empty()) {
                    out += ' ' + word;
                    at = end;
                    continue;
                }
            }
        }
        out += line[at++];
    }
    // The numbers are joined in their plain form with ".": "12 + 5 = ?" gives "12, 5". A line
    // without numbers gives an empty string.
    if (voice.numbersOnly) {
        std::string only;
        for (const std::string& n : numbers) {
            only += (only.empty() ? "" : ", ") + n;
        }
        return only;
    }
    return out;
}

std::string DrawnNumbers(std::string_view text, const NumberStyle& style, bool groupDigits) {
    // This style equals the plain form, so only grouping can change the text.
    const bool plain = style.decimalSign == "." && !style.arabicIndicDigits;
    if (plain) {
        return groupDigits ? GroupNumbersIn(text) : std::string(text);
    }
    // In a sentence a number may end a clause: "Write 5." and "45.5, so" keep their full stop
    // and comma as they are. A text that is one number alone ("12.", an answer typed so far)
    // has its point.
    const bool sentence = text.find_first_of(" \n") != std::string_view::npos;
    return MapPieces(text, [&style, groupDigits, sentence](std::string_view piece) {
        std::string_view number = piece;
        if (sentence) {
            static constexpr std::string_view kMarks[] = {",", ":",      ";",      "!",     "?",
                                                          ")", "\u060C", "\u061F", "\u202F"};
            // Repeats until no mark is left at the end, since they can pile up, as in "5?!".
            for (bool cut = true; cut && !number.empty();) {
                cut = false;
                for (const std::string_view mark : kMarks) {
                    if (number.ends_with(mark)) {
                        number.remove_suffix(mark.size());
                        cut = true;
                    }
                }
            }
            // Done after the marks, so "5.)" is cut to "5". Only one point goes: "5..." leaves
            // "5..", which is no number, and the piece stays unchanged.
            if (number.size() > 1 && number.back() == '.') {
                number.remove_suffix(1);
            }
        }
        if (!IsNumber(number)) {
            return std::string(piece);
        }
        // Grouping comes first because GroupDigits expects "." as the point. `number` is a prefix
        // of `piece`, so the rest is exactly the marks cut off: "45.5," becomes "45,5,".
        return Written(groupDigits ? GroupDigits(number) : std::string(number), style) +
               std::string(piece.substr(number.size()));
    });
}

}  // namespace zalvoria
