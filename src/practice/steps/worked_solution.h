#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/sets/operators.h"
#include "practice/steps/worked_board.h"

namespace zalvoria {

// The written working of a question, step by step, in exact decimal digits (nothing is ever
// rounded):
// - add: all the numbers at once, column by column from the right, each carry written small
//   over the next column;
// - minus: the first number take away the second, then that result take away the third, and
//   so on; each borrow crosses a digit through, writes what is left of it above, and carries
//   the ten into the column;
// - multiply: the first factor times the second, then that product times the third, and so
//   on; one row for each digit of the lower factor, with its carries and its 0s for the shift,
//   then the rows added; decimals are multiplied as whole numbers and the point is put back by
//   counting the places;
// - divide: long division, one quotient digit at a time (how many times, the product, the
//   difference, the next digit brought down), a decimal divisor first made whole by moving
//   both points, 0s written after the dividend until nothing is left over.
//
// nullopt for what has no such working: no operands, an operand that is not a plain number
// (a sign, an exponent, a blank), a take-away that goes below zero, division by zero, a
// division that does not end within twelve places more than its dividend has, or more than a
// hand-made line should ask the board to show: more than twelve numbers, a number of more than
// twenty digits, factors of more than forty digits together, a divisor of more than seventeen.
std::optional<WorkedSolution> WorkSolution(const std::vector<std::string>& operands,
                                           Operators operation);

// The same for a question line ("12 x 34 = 408"), its operands read as the practice reads
// them.
std::optional<WorkedSolution> WorkLine(std::string_view line, Operators operation);

}  // namespace zalvoria
