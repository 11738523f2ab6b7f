/*
 * Decides whether a display name is acceptable and derives the key under which names are compared.
 * DisplayNameProblem checks encoding, length and character categories first, then asks KeyOf
 * whether anything is left of the name; NameKey returns that same key. KeyOf goes from UTF-8 to
 * UTF-16, folds, trims and goes back to UTF-8, as the ICU normalizer used here works on UTF-16.
 * Nothing here keeps state between calls.
 */
#include "server/display_name.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <vector>

#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kShortestName = 3;
constexpr size_t kLongestName = 25;

using Utf16 = std::vector<UChar>;

std::optional<Utf16> ToUtf16(const std::string& text) {
    // UTF-16 never takes more units than UTF-8 takes bytes (a 4-byte character becomes 2 units),
    // so this fits; the extra unit leaves room for a terminator.
    Utf16 out(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string ToUtf8(const UChar* text, int32_t length) {
    // One unit needs at most 3 bytes, and a surrogate pair 4 for its two, so the result fits.
    std::string out(static_cast<size_t>(length) * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, text, length, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
    return out;
}

// NFKC_Casefold of `text`; nullopt when ICU cannot do it.
std::optional<Utf16> Folded(const Utf16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    Utf16 out(text.size() * 4 + 16);
    int32_t length = unorm2_normalize(fold, text.data(), static_cast<int32_t>(text.size()),
                                      out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU returns at once when handed a failed status, so it is cleared before the retry;
        // length now holds the size needed.
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(length));
        length = unorm2_normalize(fold, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                  static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

// The key's UTF-16 text: folded, then blanks (White_Space) trimmed from both ends.
std::optional<std::string> KeyOf(const std::string& name) {
    std::optional<Utf16> text = ToUtf16(name);
    std::optional<Utf16> folded = text ? Folded(*text) : std::nullopt;
    if (!folded) {
        return std::nullopt;
    }
    int32_t length = static_cast<int32_t>(folded->size());
    int32_t start = 0;
    // Trimmed after folding, which can drop an invisible character that stood outside a blank.
    // Steps go by code point, so no surrogate pair is split.
    while (start < length) {
        UChar32 c;
        int32_t next = start;
        U16_NEXT(folded->data(), next, length, c);
        if (!u_isUWhiteSpace(c)) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    // Bounded by start: an all-blank name has start == length already and yields an empty key.
    while (end > start) {
        UChar32 c;
        int32_t previous = end;
        U16_PREV(folded->data(), start, previous, c);
        if (!u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return ToUtf8(folded->data() + start, end - start);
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
        int8_t category = u_charType(static_cast<UChar32>(c));
        if (category == U_CONTROL_CHAR) {
            return "The display name must not contain control characters.";
        }
        if (category == U_FORMAT_CHAR) {
            return "The display name must not contain invisible or direction-changing "
                   "characters.";
        }
    }
    std::optional<std::string> key = KeyOf(name);
    // Catches what the category checks let through, such as three ideographic spaces (U+3000),
    // which fold to blanks and are trimmed away.
    if (!key || key->empty()) {
        return "The display name must not be blank.";
    }
    return std::nullopt;
}

std::string NameKey(const std::string& name) {
    std::optional<std::string> key = KeyOf(name);
    // Also the name itself when ICU's folding fails.
    return key ? *key : name;
}

}  // namespace zalvoria
