// The server's check of a display name on its own (DisplayNameProblem, NameLookProblem) and the
// two keys names are compared by (NameKey, LookKey), over any bytes. Besides not crashing:
// - a name both checks take is UTF-8 of 3 to 25 code points, with a key that is not empty;
// - a name and the same name in another canonical form (NFC, NFD) look alike to the checks
//   and share the look-alike key (the name key may differ: case folding is not closed under
//   canonical equivalence, as for a Greek iota subscript under further marks);
// - blanks around a name change neither key;
// - the game's table of blanks and marks agrees with the check of names made of one character.

#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/services/name_characters.h"
#include "server/display_name.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

// `text` in the normal form `form` (from ICU), or nullopt when it is not UTF-8.
std::optional<std::string> InForm(const std::string& text, bool composed) {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* form =
        composed ? unorm2_getNFCInstance(&status) : unorm2_getNFDInstance(&status);
    std::vector<UChar> wide(text.size() + 1);
    int32_t length = 0;
    u_strFromUTF8(wide.data(), static_cast<int32_t>(wide.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    std::vector<UChar> normal(static_cast<size_t>(length) * 4 + 16);
    int32_t normalLength = unorm2_normalize(form, wide.data(), length, normal.data(),
                                            static_cast<int32_t>(normal.size()), &status);
    std::string out(static_cast<size_t>(normalLength) * 3 + 4, '\0');
    int32_t written = 0;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &written, normal.data(), normalLength,
                &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<size_t>(written));
    return out;
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string name(fuzz::Text(data, size));
    const bool valid = !DisplayNameProblem(name).has_value();
    const bool looksFine = !NameLookProblem(name).has_value();
    const std::string key = NameKey(name);
    const std::string look = LookKey(name);
    const std::optional<std::u32string> codePoints = DecodeUtf8(name);
    if (valid && looksFine) {
        fuzz::Check(codePoints && codePoints->size() >= 3 && codePoints->size() <= 25,
                    "a name taken is UTF-8 of 3 to 25 code points", name);
        fuzz::Check(!key.empty(), "a name taken has a key", name);
    }
    if (!codePoints) {
        return 0;
    }
    for (bool composed : {true, false}) {
        const std::optional<std::string> other = InForm(name, composed);
        fuzz::Check(other.has_value(), "UTF-8 has its normal forms", name);
        fuzz::Check(NameLookProblem(*other).has_value() == !looksFine,
                    "both canonical forms look alike to the check", name);
        fuzz::Check(LookKey(*other) == look, "both canonical forms share the look-alike key", name);
    }
    fuzz::Check(NameKey(" " + name + "\xE3\x80\x80") == key, "blanks around keep the name key",
                name);
    fuzz::Check(LookKey(" " + name + " ") == look, "blanks around keep the look-alike key", name);
    if (codePoints->size() == 1) {
        const char32_t c = codePoints->front();
        fuzz::Check(NameLookProblem(name + name + name).has_value() == IsBlankOrMark(c),
                    "the game's table and the server agree on what shows nothing", name);
    }
    return 0;
}
