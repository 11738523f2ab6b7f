#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// In another language than English, SpokenSentence and TypedWords give the line to that
// language's voice as VoiceLine (language.h) makes it: plain digits, which the voice reads in
// its own words, and the catalogue's words for the signs.

// Numbers as a voice reads them, in English, made from the number's text digit by digit (no
// floating point, so "4.05" is "four point zero five" and never "four point zero four nine
// nine..."). The whole part is read in groups of three ("ninety-seven thousand, eight hundred
// twenty-three"), the digits after the point one by one, as written: "85.30" is "eighty-five
// point three zero". A leading "-" is read "minus", a point with nothing before it "zero point".
//
// The text must be digits with at most one "." (and an optional leading "-"); whole parts of up
// to fifteen digits are read in words, longer ones digit by digit. Anything else gives nullopt.
std::optional<std::string> NumberWords(std::string_view number);

// What a keypad has typed so far, read aloud: the same words, and a trailing "." is "point"
// ("12." is "twelve point"). Text that is no number (a stray sign) is read character by
// character with the keys' names; empty text reads as empty.
std::string TypedWords(std::string_view typed);

// A sentence of the game's with every number in it read as words: "Solve question 11 first"
// is "Solve question eleven first", "It costs 2 gems." is "It costs two gems.", and a number
// drawn in groups of three ("10\u202F000", see GroupedNumber) is one number, not four digits.
// A "+" or "-" directly before a number is read "plus" or "minus".
std::string SpokenSentence(std::string_view sentence);

// The name of one digit: "zero" to "nine"; empty for any other character.
std::string_view DigitWord(char digit);

}  // namespace zalvoria
