#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zalvoria {

// Numbers as a child reads them on a counter, a score or a leaderboard row: the whole part is
// split into groups of three digits by a narrow no-break space (U+202F, which the game's font
// draws and which never breaks a line), "12 345" and "1 234 567.5". Four digits stay together
// ("1000", "9999"), as in print, so the short counts the screens show read as they always did.
//
// Only for what is shown: stored values, texts sent to the server and the digits of a question's
// written columns keep the plain forms of number_text.h.

// The narrow no-break space between groups, in UTF-8.
inline constexpr std::string_view kDigitGroupGap = "\u202F";

// `number` written as number_text.h writes it ("-" first, "." as point); any other text comes
// back as it was.
std::string GroupDigits(std::string_view number);

// FormatInt(v), grouped.
std::string FormatCount(long long v);

// Every number of a line of text grouped, the words between them as they were: "12345 + 678 = ?"
// shows as "12 345 + 678 = ?". Numbers are the pieces between blanks and line breaks.
std::string GroupNumbersIn(std::string_view text);

// `text` with each piece between blanks and line breaks replaced by what `piece` makes of it.
std::string MapPieces(std::string_view text,
                      const std::function<std::string(std::string_view)>& piece);

}  // namespace zalvoria
