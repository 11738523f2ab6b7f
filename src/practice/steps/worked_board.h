#pragma once

#include <string>
#include <vector>

#include "practice/sets/operators.h"

namespace zalvoria {

// A worked solution, as the board draws it: rows of digit places lined up by place value, the
// marks written beside the digits, and one short sentence for each step.
//
// Every place of a row is one digit column of the same width, the decimal point a mark after a
// digit (so the points of numbers with the same places stand under each other, and a quotient's
// point stands over its dividend's). A step holds the whole board as it stands once the step
// is done: going back a step is drawing the step before.

// One place of a row.
struct StepCell {
    char digit = 0;           // '0' to '9'; 0 for an empty place
    bool pointAfter = false;  // a decimal point after this digit
    // Small, above the digit: a carry, or the value a borrow left (crossed digits only; with
    // the ten carried in, "13").
    std::string above;
    bool crossed = false;  // crossed through by a borrow
    bool tenIn = false;    // a ten was carried into this place (a small 1 before the digit)
    bool fresh = false;    // written by this step
    bool wrong = false;    // typed by the child, and not this step's digit
};

// What a row stands for, so a reader (and a test) can check it against the others.
enum class RowRole {
    operand,     // a number of the question (the top one may carry borrows and carries)
    partial,     // a partial product: the top factor times one digit of the lower one
    total,       // the sum or difference of the rows above, or the product
    rule,        // a line under the rows above
    quotient,    // a long division's answer, over the dividend
    dividend,    // a long division's dividend, under the bar, divisor on its left
    product,     // a quotient digit times the divisor, under the part it is taken from
    difference,  // what is left, with the digits brought down
};

struct StepRow {
    RowRole role = RowRole::operand;
    std::vector<StepCell> cells;  // one per column, left to right
    // The sign written before the row ("+", "−", "×"), centred in column signColumn (which is
    // -1 for the place left of the first column). Empty for none.
    std::string sign;
    int signColumn = -1;
    // A rule spans the columns from ruleFrom to ruleTo, both included.
    int ruleFrom = 0;
    int ruleTo = 0;
};

struct StepBoard {
    int columns = 0;
    std::vector<StepRow> rows;
    int litColumn = -1;  // the column being worked; -1 for none
    // A long division: the divisor stands left of the bracket, before the dividend's row, and
    // the bar runs over that row.
    std::string divisor;
    int bracketRow = -1;
};

struct WorkedStep {
    StepBoard board;
    std::string say;  // one short sentence for a child ("5 + 8 = 13. Write 3 and carry 1.")
    // What the child types for this step when working the question step by step (a digit; in
    // a long division a quotient digit, a product or a difference). Empty: the step is shown
    // without asking anything.
    std::string expect;
    // Said after a wrong try: which step it is, never its digit ("Add the ones: 5 + 8.").
    std::string hint;
    // The hint in English, as the log gives it whatever the child's language.
    std::string loggedHint;
    int part = 0;  // which of the calculations one after another (several take-aways, factors)
};

struct WorkedSolution {
    Operators operation = Operators::add;
    std::vector<WorkedStep> steps;
    std::string result;  // the last row's number, as written on the board ("65505.0")
};

// The number a row shows, digits and point as written ("0.375", "96"); empty for a rule or an
// empty row. Borrows and carries are left out.
std::string RowNumber(const StepRow& row);

}  // namespace zalvoria
