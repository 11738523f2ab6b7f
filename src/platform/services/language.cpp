#include "platform/services/language.h"

#include <algorithm>

#include "platform/services/grouped_number.h"

namespace zalvoria {

namespace {

Language& Current() {
    static Language language;
    return language;
}

bool IsNumber(std::string_view piece) {
    if (piece.starts_with('-') && piece.size() > 1) {
        piece.remove_prefix(1);
    }
    const auto points = std::count(piece.begin(), piece.end(), '.');
    return !piece.empty() && points <= 1 && std::all_of(piece.begin(), piece.end(), [](char c) {
        return c == '.' || (c >= '0' && c <= '9');
    });
}

std::string Written(std::string_view number, const NumberStyle& style) {
    std::string out;
    for (char c : number) {
        if (c == '.') {
            out += style.decimalSign;
        } else if (style.arabicIndicDigits && c >= '0' && c <= '9') {
            // U+0660 + digit, in UTF-8: D9 A0 to D9 A9.
            out += '\xd9';
            out += char(0xa0 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

const std::vector<LanguageInfo>& KnownLanguages() {
    static const std::vector<LanguageInfo> languages = {
        {"en", "English", {"."}},          {"es", "Español", {","}},
        {"fr", "Français", {","}},         {"pt-BR", "Português", {","}},
        {"de", "Deutsch", {","}},          {"ru", "Русский", {","}},
        {"id", "Bahasa Indonesia", {","}}, {"ar", "العربية", {"."}, true},
        {"zh-Hans", "中文", {"."}},
    };
    return languages;
}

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

void UseLanguage(Language language) {
    Current() = std::move(language);
}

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
    if (arabicIndicDigits && info->code == "ar") {
        language.numbers = {"\u066B", true};  // the Arabic decimal separator
    }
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
            error = e.what();
            return false;
        }
    }
    UseLanguage(std::move(language));
    return true;
}

LanguageScope::LanguageScope(Language language) : previous_(std::move(Current())) {
    Current() = std::move(language);
}

LanguageScope::~LanguageScope() {
    Current() = std::move(previous_);
}

const std::string& Translated(const std::string& english) {
    const std::string* found = Current().catalogue.Find(english);
    return found ? *found : english;
}

std::string T(std::string_view english) {
    const std::string* found = Current().catalogue.Find(english);
    return found ? *found : std::string(english);
}

std::string TN(std::string_view singular, std::string_view plural, long long n) {
    const Language& language = Current();
    if (const std::string* found =
            language.catalogue.FindForm(singular, PluralForm(language.code, n))) {
        return *found;
    }
    return std::string(n == 1 ? singular : plural);
}

std::string Fill(std::string_view text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open + 1);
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
            out += '{';  // not a placeholder of ours: kept, and what follows read on
            at = open + 1;
        }
    }
    out += text.substr(at);
    return out;
}

std::string DrawnNumbers(std::string_view text, const NumberStyle& style, bool groupDigits) {
    const bool plain = style.decimalSign == "." && !style.arabicIndicDigits;
    if (plain) {
        return groupDigits ? GroupNumbersIn(text) : std::string(text);
    }
    return MapPieces(text, [&style, groupDigits](std::string_view piece) {
        if (!IsNumber(piece)) {
            return std::string(piece);
        }
        return Written(groupDigits ? GroupDigits(piece) : std::string(piece), style);
    });
}

}  // namespace zalvoria
