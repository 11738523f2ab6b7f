#pragma once

#include <algorithm>

#include "platform/services/name_characters_table.h"

namespace zalvoria {

// What the game can tell of a name's characters without ICU, from the generated table (the
// leaderboard server decides with ICU itself, by the same properties).

namespace name_characters {

// The table's range holding `c`, or nullptr.
inline const Range* RangeOf(char32_t c) {
    auto after =
        std::upper_bound(kRanges.begin(), kRanges.end(), c,
                         [](char32_t value, const Range& range) { return value < range.first; });
    return after != kRanges.begin() && c <= std::prev(after)->last ? &*std::prev(after) : nullptr;
}

}  // namespace name_characters

// A code point that shows nothing by itself in a name (a blank, the braille blank, an invisible
// character) or a mark.
inline bool IsBlankOrMark(char32_t c) {
    return name_characters::RangeOf(c) != nullptr;
}

// A mark drawn on the letter before it (general categories Mn and Me): a name may stack at most
// two on one letter.
inline bool IsStackingMark(char32_t c) {
    const name_characters::Range* range = name_characters::RangeOf(c);
    return range != nullptr && range->kind == name_characters::Kind::kStackingMark;
}

}  // namespace zalvoria
