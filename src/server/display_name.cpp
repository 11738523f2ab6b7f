#include "server/display_name.h"

#include <locale.h>
#include <wctype.h>

#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kShortestName = 3;
constexpr size_t kLongestName = 25;

bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Made once, never freed: the locale lives as long as the process.
locale_t FoldingLocale() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::optional<std::string> DisplayNameProblem(const std::string& name) {
    std::optional<std::u32string> codePoints = DecodeUtf8(name);
    if (!codePoints) {
        return "The display name is not valid UTF-8.";
    }
    if (codePoints->size() < kShortestName || codePoints->size() > kLongestName) {
        return "The display name must be between 3 and 25 characters long.";
    }
    for (char32_t c : *codePoints) {
        if (IsControl(c)) {
            return "The display name must not contain control characters.";
        }
    }
    return std::nullopt;
}

std::string NameKey(const std::string& name) {
    std::optional<std::u32string> codePoints = DecodeUtf8(name);
    if (!codePoints) {
        return name;
    }
    locale_t locale = FoldingLocale();
    for (char32_t& c : *codePoints) {
        if (locale != static_cast<locale_t>(0)) {
            c = static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), locale));
        } else if (c >= U'A' && c <= U'Z') {
            c = c - U'A' + U'a';
        }
    }
    return EncodeUtf8(*codePoints);
}

}  // namespace zalvoria
