#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "practice/sets/operators.h"

namespace zalvoria {

class Random;

// A question of the same shape as `line`, to work through as an example without giving the
// line's own answer away: the same operation and count of numbers, each number with as many
// digits before and after its point as the line's (a divisor as long as its divisor), an
// answer worked out exactly, and never the line's own answer. A take-away never goes below
// zero; no factor or divisor is 0 or 1 (unless the line has one, for a one-digit factor).
// The draws come from `random`, so a seeded game makes the same examples.
//
// nullopt when the line has no such example: it cannot be worked (see WorkSolution), its
// numbers are longer than eighteen digits in a division, or no draw gives another answer.
std::optional<std::string> MakeSameShapeLine(std::string_view line, Operators operation,
                                             Random& random);

// The shortest text of a number: no trailing 0s after the point, no point for a whole number
// ("65505.0" gives "65505", "2.50" gives "2.5").
std::string ShortestNumber(std::string_view number);

}  // namespace zalvoria
