#pragma once

#include <string>
#include <vector>

#include "practice/sets/operators.h"

namespace zalvoria {

// The size-dependent numbers of the question drawings, in canvas units.

// Length of the longest token in characters (UTF-8 code points), at least 1.
int LongestTokenLength(const std::vector<std::string>& tokens);

// Character spacing of every cell of a column (or long-division) drawing, from the longest
// token: below 4 gives 70, 4 gives 50, 5 gives 35, 6 gives 20, 7 gives 10, 8 or more 0.
float ColumnSpacing(int longest);
// Character spacing of the one-line drawing: below 4 gives 30, 4 gives 20, 5 gives 10, 6 or 7
// give 5, 8 or more 0.
float OneLineSpacing(int longest);

// Where the column drawing's root stands for a line of `tokens` tokens: 4 or 5 tokens (and any
// count outside 4 to 11) 135 at scale 1; 6 or 7, 150 at 1; 8 or 9, 160 at 0.85; 10 or 11, 165
// at 0.75. Heights count upwards from the root's parent, so more operands lift the drawing.
struct ExpressionPlacement {
    float height;
    float scale;
};
ExpressionPlacement PlacementForTokens(int tokens);

// The self-checking run's fold of one operand `value` at token position `position` into the
// running result: add sums, multiply multiplies, minus and divide start from the first operand
// and take each later one away (or divide by it). Evaluated left to right from FoldStart.
double FoldStart(Operators operators);
double FoldOperand(Operators operators, double result, double value, int position);

}  // namespace zalvoria
