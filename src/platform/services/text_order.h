#pragma once

#include <string>
#include <string_view>

namespace zalvoria {

// The order and the forms text is drawn in, where a right-to-left script (Arabic, Hebrew) is in
// it, by the Unicode bidirectional algorithm (FriBidi). Text is kept and laid out in reading
// order; each line is turned into the order its glyphs go from left to right only when it is
// drawn. Text with nothing of a right-to-left script in it is never changed, so English, and a
// sum in any language, is drawn exactly as it is written.
//
// Arabic is shaped by FriBidi too: each letter becomes the form it takes joined to its
// neighbours (Unicode's presentation forms, which the game's first face has) and lam with alef
// its ligature, so a glyph at a time draws it joined.

enum class TextDirection { leftToRight, rightToLeft };

// Whether `text` holds a letter of a right-to-left script, an Arabic-Indic digit or a mark of
// direction: only such text is reordered or shaped.
bool NeedsOrdering(std::u32string_view text);

// The direction a paragraph reads in. In a right-to-left language, right to left when it holds a
// letter of a right-to-left script; otherwise the direction of its first letter, left to right
// when it has none (numbers and signs alone, as a sum: left to right as written).
TextDirection ParagraphDirection(std::u32string_view paragraph, bool rightToLeftLanguage);

// `paragraph` (one line of reading, no "\n") with its Arabic letters in their joined forms, lam
// and alef as one ligature, and brackets mirrored where they stand in right-to-left text; still
// in reading order. Text that needs no ordering comes back as it is.
std::u32string Shaped(std::u32string_view paragraph, TextDirection direction);

// A line of a paragraph that reads in `direction`, in the order its characters are drawn from
// left to right. Text that needs no ordering comes back as it is.
std::u32string Visual(std::u32string_view line, TextDirection direction);

}  // namespace zalvoria
