/*
 * Decides on the device whether a name may be used, before it is stored or sent. NameRefusal
 * decodes the UTF-8 text into code points and puts each to the two tests of a NameCharacterKinds,
 * so another table can be passed in place of the device's own. Its answer is the panel's text, or
 * nothing when the name may pass.
 */
#include "leaderboard/name_check.h"

#include <algorithm>
#include <vector>

#include "platform/services/name_characters.h"

namespace zalvoria {

namespace {

// The code points of UTF-8 text; a byte that starts no well-formed sequence stands for itself
// as U+FFFD.
std::vector<char32_t> CodePoints(const std::string& text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xe  ? 3
                           : (lead >> 3) == 0x1e ? 4
                                                 : 0;
        char32_t c = length == 1   ? lead
                     : length == 2 ? lead & 0x1f
                     : length == 3 ? lead & 0x0f
                                   : lead & 0x07;
        // The length test comes first, so a sequence cut off at the end of the text is not read
        // past it. For example C3 A9 starts with 3 and becomes 3 * 64 + 0x29, which is U+00E9.
        bool whole = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            whole = (next & 0xc0) == 0x80;
            c = (c << 6) | (next & 0x3f);
        }
        if (!whole || c > 0x10ffff) {
            points.push_back(0xfffd);
            ++i;
            continue;
        }
        points.push_back(c);
        i += std::size_t(length);
    }
    return points;
}

}  // namespace

const NameCharacterKinds& DeviceNameCharacters() {
    // The generated table of every blank and mark (from ICU, which the game does not carry).
    static constexpr NameCharacterKinds kinds{&IsBlankOrMark, &IsStackingMark};
    return kinds;
}

std::optional<std::string> NameRefusal(const std::string& name, const NameCharacterKinds& kinds) {
    const std::vector<char32_t> points = CodePoints(name);
    // True for an empty name as well, so that is refused here.
    if (std::all_of(points.begin(), points.end(), kinds.blankOrMark)) {
        return kNameShowsNothingText;
    }
    int stacked = 0;
    // Any other character resets the count: a letter with three marks counts 0, 1, 2, 3 and is
    // refused at the third.
    for (const char32_t c : points) {
        stacked = kinds.stackingMark(c) ? stacked + 1 : 0;
        if (stacked > 2) {
            return kNameTooManyMarksText;
        }
    }
    return std::nullopt;
}

}  // namespace zalvoria
