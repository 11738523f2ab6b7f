#pragma once

#include <optional>
#include <string>

namespace zalvoria {

// The device's own look at a name, after the display-name rule and before it is stored or
// sent. The game carries no ICU, so it refuses only what it can tell from a table of blanks
// and marks; names that look like another player's are the leaderboard service's to refuse.
//
// Refused:
// - a name made only of blanks, invisible characters (the braille blank among them) or marks:
//   it shows nothing on a board;
// - more than two marks drawn on one letter (they pile up over the row above).
// Text that is not UTF-8 counts as visible characters.

// What the device can tell of one code point.
struct NameCharacterKinds {
    bool (*blankOrMark)(char32_t);   // shows nothing by itself, or is a mark
    bool (*stackingMark)(char32_t);  // a mark drawn on the character before it
};

// The kinds the game uses: the generated table (platform/services/name_characters.h). Marks are
// counted as typed, not composed first as the server does, so a letter with a precomposed
// form takes one mark fewer here.
const NameCharacterKinds& DeviceNameCharacters();

inline constexpr const char* kNameShowsNothingText = "Use letters you can see, please.";
inline constexpr const char* kNameTooManyMarksText =
    "Too many marks on one letter. Please try another one.";
// A name the leaderboard service refuses for good for another reason than another player's.
inline constexpr const char* kNameRefusedText = "That name cannot be used. Please try another one.";

// Why `name` is refused, as the panel says it, or nothing.
std::optional<std::string> NameRefusal(const std::string& name,
                                       const NameCharacterKinds& kinds = DeviceNameCharacters());

}  // namespace zalvoria
