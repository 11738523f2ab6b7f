/*
 * Supplies the numbers that fit a question to its drawing and the arithmetic that recomputes its
 * result. The longest token's length selects the spacing and the token count selects height and
 * scale; separately, a caller folds the operands one by one from FoldStart. No state is held here,
 * so the caller carries the running result.
 */
#include "practice/question_layout.h"

#include <algorithm>

namespace zalvoria {

namespace {
int CodePoints(const std::string& s) {
    int n = 0;
    for (const char c : s) {
        // UTF-8 continuation bytes have the top bits 10 and are skipped, so the two bytes of "÷"
        // count as one.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}
}  // namespace

int LongestTokenLength(const std::vector<std::string>& tokens) {
    int longest = 1;
    for (const auto& t : tokens) {
        longest = std::max(longest, CodePoints(t));
    }
    return longest;
}

float ColumnSpacing(int longest) {
    if (longest < 4) {
        return 70;
    }
    switch (longest) {
        case 4:
            return 50;
        case 5:
            return 35;
        case 6:
            return 20;
        case 7:
            return 10;
        default:
            return 0;
    }
}

float OneLineSpacing(int longest) {
    if (longest < 4) {
        return 30;
    }
    switch (longest) {
        case 4:
            return 20;
        case 5:
            return 10;
        case 6:
        case 7:
            return 5;
        default:
            return 0;
    }
}

ExpressionPlacement PlacementForTokens(int tokens) {
    switch (tokens) {
        case 6:
        case 7:
            return {150, 1};
        case 8:
        case 9:
            return {160, 0.85f};
        case 10:
        case 11:
            return {165, 0.75f};
        default:
            return {135, 1};
    }
}

double FoldStart(Operators operators) {
    // A product started at 0 would stay 0.
    return operators == Operators::multiply ? 1.0 : 0.0;
}

double FoldOperand(Operators operators, double result, double value, int position) {
    switch (operators) {
        case Operators::add:
            return result + value;
        case Operators::minus:
            // The first operand is added to the starting 0: "12 - 5" gives 0 + 12 = 12 at position
            // 0, then 12 - 5 = 7 at position 2.
            return position == 0 ? result + value : result - value;
        case Operators::multiply:
            return result * value;
        case Operators::divide:
            return position == 0 ? result + value : result / value;
    }
    return result;
}

}  // namespace zalvoria
