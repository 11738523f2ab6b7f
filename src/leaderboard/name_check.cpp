#include "leaderboard/name_check.h"

#include <algorithm>
#include <iterator>
#include <vector>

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

struct Span {
    char32_t first;
    char32_t last;
};

// Until the generated table of every blank and mark reaches the game: the blanks, invisible
// characters and combining marks a name typed on a phone most often carries.
constexpr Span kBlanks[] = {
    {0x0009, 0x000d}, {0x0020, 0x0020}, {0x0085, 0x0085},   {0x00a0, 0x00a0}, {0x00ad, 0x00ad},
    {0x115f, 0x1160}, {0x1680, 0x1680}, {0x180e, 0x180e},   {0x2000, 0x200f}, {0x2028, 0x202f},
    {0x205f, 0x206f}, {0x2800, 0x2800}, {0x3000, 0x3000},   {0x3164, 0x3164}, {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff}, {0xffa0, 0xffa0}, {0xe0000, 0xe0fff},
};
constexpr Span kStackingMarks[] = {
    {0x0300, 0x036f}, {0x0483, 0x0489}, {0x0591, 0x05bd}, {0x0610, 0x061a}, {0x064b, 0x065f},
    {0x0670, 0x0670}, {0x06d6, 0x06dc}, {0x06df, 0x06e4}, {0x0900, 0x0902}, {0x093c, 0x093c},
    {0x0941, 0x0948}, {0x094d, 0x094d}, {0x0e31, 0x0e31}, {0x0e34, 0x0e3a}, {0x0e47, 0x0e4e},
    {0x1ab0, 0x1aff}, {0x1dc0, 0x1dff}, {0x20d0, 0x20ff}, {0x302a, 0x302d}, {0x3099, 0x309a},
    {0xfe20, 0xfe2f},
};

bool In(const Span* begin, const Span* end, char32_t c) {
    return std::any_of(begin, end, [c](const Span& s) { return c >= s.first && c <= s.last; });
}

bool BuiltInStackingMark(char32_t c) {
    return In(std::begin(kStackingMarks), std::end(kStackingMarks), c);
}

bool BuiltInBlankOrMark(char32_t c) {
    return In(std::begin(kBlanks), std::end(kBlanks), c) || BuiltInStackingMark(c);
}

}  // namespace

const NameCharacterKinds& DeviceNameCharacters() {
    static constexpr NameCharacterKinds kinds{&BuiltInBlankOrMark, &BuiltInStackingMark};
    return kinds;
}

std::optional<std::string> NameRefusal(const std::string& name, const NameCharacterKinds& kinds) {
    const std::vector<char32_t> points = CodePoints(name);
    if (std::all_of(points.begin(), points.end(), kinds.blankOrMark)) {
        return kNameShowsNothingText;
    }
    int stacked = 0;
    for (const char32_t c : points) {
        stacked = kinds.stackingMark(c) ? stacked + 1 : 0;
        if (stacked > 2) {
            return kNameTooManyMarksText;
        }
    }
    return std::nullopt;
}

}  // namespace zalvoria
