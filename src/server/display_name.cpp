/*
 * Checks display names and derives the keys they are compared by, using ICU. The two problem
 * functions return the message for the first rule a name breaks, or nullopt when it passes; the
 * two key functions return UTF-8 text that comes out equal for names differing only in case, or
 * only in look. Names are turned into UTF-16, pass through normal forms or a skeleton, and are
 * trimmed on the way back. When a conversion to UTF-16, a normal form or the skeleton fails, the
 * key is the name itself.
 */
#include "server/display_name.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uspoof.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <vector>

#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kShortestName = 3;
constexpr size_t kLongestName = 25;

using Utf16 = std::vector<UChar>;

std::optional<Utf16> ToUtf16(const std::string& text) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this always fits; the extra unit
    // keeps the buffer non-empty for an empty name.
    Utf16 out(text.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    // Malformed UTF-8 ends here, as ICU reports it as an error rather than replacing it.
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string ToUtf8(const UChar* text, int32_t length) {
    // Three bytes for each unit are enough: a single unit takes at most 3, and a surrogate pair
    // takes 4 for its two units.
    std::string out(static_cast<size_t>(length) * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, text, length, &status);
    // A failed conversion gives an empty string, not an error, so callers cannot tell it from
    // blank text.
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
    return out;
}

// `text` in one of ICU's normal forms; nullopt when ICU cannot do it.
std::optional<Utf16> Normalized(const UNormalizer2* form, const Utf16& text) {
    UErrorCode status = U_ZERO_ERROR;
    // A first guess at the room needed: 10 units get 56. Text that grows beyond it takes the
    // second call below.
    Utf16 out(text.size() * 4 + 16);
    int32_t length = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()),
                                      out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU functions return at once when the status passed in is already a failure, so it must
        // be cleared before the retry. The overflowing call has reported the full length, which
        // sizes the buffer exactly.
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(length));
        length = unorm2_normalize(form, text.data(), static_cast<int32_t>(text.size()), out.data(),
                                  static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

// NFKC_Casefold of `text`; nullopt when ICU cannot do it.
std::optional<Utf16> Folded(const Utf16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* fold = unorm2_getNFKCCasefoldInstance(&status);
    return U_SUCCESS(status) ? Normalized(fold, text) : std::nullopt;
}

std::optional<Utf16> Decomposed(const Utf16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    return U_SUCCESS(status) ? Normalized(nfd, text) : std::nullopt;
}

std::optional<Utf16> Composed(const Utf16& text) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    return U_SUCCESS(status) ? Normalized(nfc, text) : std::nullopt;
}

// A mark that sits on the letter before it rather than beside it: the ones that stack.
bool IsStackingMark(UChar32 c) {
    int8_t category = u_charType(c);
    return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK;
}

// Also counts spacing marks, which stand beside their letter. They cannot make a name visible
// alone, but are neither limited in number nor dropped from the look key.
bool IsMark(UChar32 c) {
    return IsStackingMark(c) || u_charType(c) == U_COMBINING_SPACING_MARK;
}

// Shows nothing by itself: a blank, the braille blank, an invisible character.
bool IsBlank(UChar32 c) {
    constexpr UChar32 kBrailleBlank = 0x2800;
    // The braille blank is named because Unicode counts it as a symbol, not as white space. The
    // last test catches characters such as the Hangul filler, which is a letter by category.
    return u_isUWhiteSpace(c) || c == kBrailleBlank ||
           u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// ICU's spoof checker, made once; its skeletons may be asked for from any thread.
const USpoofChecker* SpoofChecker() {
    // Initialised once, even when threads arrive together. A failed open is remembered as null for
    // the life of the process, so Skeleton then gives nullopt and LookKey returns names unchanged.
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        return U_SUCCESS(status) ? made : nullptr;
    }();
    return checker;
}

std::optional<Utf16> Skeleton(const Utf16& text) {
    const USpoofChecker* checker = SpoofChecker();
    if (checker == nullptr) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    Utf16 out(text.size() * 4 + 16);
    // The skeleton replaces characters that look alike with one common form, so a Latin and a
    // Cyrillic "a" come out the same. It is meant for comparing, not for showing.
    int32_t length = uspoof_getSkeleton(checker, 0, text.data(), static_cast<int32_t>(text.size()),
                                        out.data(), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        out.resize(static_cast<size_t>(length));
        length = uspoof_getSkeleton(checker, 0, text.data(), static_cast<int32_t>(text.size()),
                                    out.data(), static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
}

// `text` as UTF-8 with blanks (White_Space) trimmed from both ends.
std::string Trimmed(const Utf16& text) {
    int32_t length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        UChar32 c;
        int32_t next = start;
        // Steps over a whole code point, surrogate pairs included; start moves on only when that
        // code point was a blank.
        U16_NEXT(text.data(), next, length, c);
        if (!u_isUWhiteSpace(c)) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        UChar32 c;
        int32_t previous = end;
        // Bounded by start, so the backward scan never goes past the text kept. For text that is
        // all blank, start has reached the end already and the result is empty.
        U16_PREV(text.data(), start, previous, c);
        if (!u_isUWhiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return ToUtf8(text.data() + start, end - start);
}

// The key's UTF-16 text: folded, then blanks (White_Space) trimmed from both ends.
std::optional<std::string> KeyOf(const std::string& name) {
    std::optional<Utf16> text = ToUtf16(name);
    std::optional<Utf16> folded = text ? Folded(*text) : std::nullopt;
    if (!folded) {
        return std::nullopt;
    }
    // Trimming comes after folding because folding drops invisible characters; one standing
    // outside a blank would otherwise stop the trim.
    return Trimmed(*folded);
}

// Decomposed, without the marks that stack on letters, as a skeleton, folded, trimmed.
std::optional<std::string> LookOf(const std::string& name) {
    std::optional<Utf16> text = ToUtf16(name);
    // Splits a letter such as "é" into "e" and its accent, so the loop below can drop the accent
    // alone. "Café" ends as "cafe".
    std::optional<Utf16> decomposed = text ? Decomposed(*text) : std::nullopt;
    if (!decomposed) {
        return std::nullopt;
    }
    Utf16 bare;
    bare.reserve(decomposed->size());
    for (int32_t at = 0, length = static_cast<int32_t>(decomposed->size()); at < length;) {
        UChar32 c;
        int32_t start = at;
        U16_NEXT(decomposed->data(), at, length, c);
        if (!IsStackingMark(c)) {
            bare.insert(bare.end(), decomposed->begin() + start, decomposed->begin() + at);
        }
    }
    std::optional<Utf16> skeleton = Skeleton(bare);
    // Folded after the skeleton, whose output still has upper and lower case.
    std::optional<Utf16> folded = skeleton ? Folded(*skeleton) : std::nullopt;
    if (!folded) {
        return std::nullopt;
    }
    return Trimmed(*folded);
}

}  // namespace

std::optional<std::string> DisplayNameProblem(const std::string& name) {
    std::optional<std::u32string> codePoints = DecodeUtf8(name);
    if (!codePoints) {
        return "The display name is not valid UTF-8.";
    }
    // Counts code points, not bytes or visible letters: an "e" followed by a combining accent
    // counts as two.
    if (codePoints->size() < kShortestName || codePoints->size() > kLongestName) {
        return "The display name must be between 3 and 25 characters long.";
    }
    for (char32_t c : *codePoints) {
        int8_t category = u_charType(static_cast<UChar32>(c));
        if (category == U_CONTROL_CHAR) {
            return "The display name must not contain control characters.";
        }
        // This category includes the zero-width joiner, so emoji built by joining several are
        // refused too.
        if (category == U_FORMAT_CHAR) {
            return "The display name must not contain invisible or direction-changing "
                   "characters.";
        }
    }
    std::optional<std::string> key = KeyOf(name);
    // Three spaces pass the checks above but trim to an empty key. A key that cannot be made is
    // treated the same way.
    if (!key || key->empty()) {
        return "The display name must not be blank.";
    }
    return std::nullopt;
}

std::optional<std::string> NameLookProblem(const std::string& name) {
    constexpr size_t kMostMarksOnALetter = 2;
    std::optional<std::u32string> codePoints = DecodeUtf8(name);
    std::optional<Utf16> text = ToUtf16(name);
    // Marks are counted with each letter composed as far as Unicode composes it, so a letter
    // written whole (the Greek ᾂ, with three) counts as one.
    std::optional<Utf16> composed = text ? Composed(*text) : std::nullopt;
    if (!codePoints || !composed) {
        return "The display name is not valid UTF-8.";
    }
    // Also true for an empty name, since this function does not check the length itself.
    if (std::all_of(codePoints->begin(), codePoints->end(), [](char32_t c) {
            return IsBlank(static_cast<UChar32>(c)) || IsMark(static_cast<UChar32>(c));
        })) {
        return "The display name must have letters, digits or signs that show.";
    }
    size_t marks = 0;
    for (int32_t at = 0, length = static_cast<int32_t>(composed->size()); at < length;) {
        UChar32 c;
        U16_NEXT(composed->data(), at, length, c);
        // Any character that is not a stacking mark starts the count again. An "x" with three
        // acute accents reaches 3 and is refused; an "e" with three passes, as the first composes
        // into "é" and leaves 2.
        marks = IsStackingMark(c) ? marks + 1 : 0;
        if (marks > kMostMarksOnALetter) {
            return "The display name must not have more than 2 marks on one letter.";
        }
    }
    return std::nullopt;
}

std::string LookKey(const std::string& name) {
    std::optional<std::string> look = LookOf(name);
    // Falling back to the name keeps malformed names apart instead of giving them all one empty
    // key.
    return look ? *look : name;
}

std::string NameKey(const std::string& name) {
    std::optional<std::string> key = KeyOf(name);
    return key ? *key : name;
}

}  // namespace zalvoria
