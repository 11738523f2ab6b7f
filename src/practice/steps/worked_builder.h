#pragma once

// What the workings of the four operations share: the numbers as digits, the board being
// written, and the words for places. Only the workings' own sources include this.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/language.h"
#include "practice/steps/worked_board.h"

namespace zalvoria::worked {

// A number as written: its digits and how many of them stand after the point.
struct Digits {
    std::string digits;  // at least one digit, no sign
    int scale = 0;

    int WholeDigits() const { return int(digits.size()) - scale; }
    // The digit at exponent e (0 the ones, -1 the tenths), or -1 where the number has none.
    int At(int e) const;
    // As written: "46.0", "0.375".
    std::string Text() const;
    // The same number with every place after the point kept: whole digits' leading 0s go (one
    // stays before a point), so "007" is "7" and "00.5" is "0.5".
    Digits Trimmed() const;
    bool IsZero() const;
};

// "12", "0.5", "46.0"; false for anything else (a sign, a lone point, an exponent, blanks).
bool ReadDigits(std::string_view text, Digits& out);

// The name of a place, for the sentences: "ones", "tens", ..., "tenths", "hundredths".
std::string PlaceName(int exponent);

std::string Num(long long v);

// The board of one calculation, with its places from exponent `high` down to `low`; the steps
// it writes go to `out`.
class BoardWriter {
public:
    BoardWriter(WorkedSolution& out, int part, int high, int low);

    int Column(int e) const { return high_ - e; }
    int High() const { return high_; }
    int Low() const { return low_; }

    // A new empty row; its index.
    int AddRow(RowRole role);
    StepRow& Row(int row) { return board_.rows[std::size_t(row)]; }
    // Throws std::out_of_range outside the board: a working that would write there is refused.
    StepCell& At(int row, int e) { return Row(row).cells.at(std::size_t(Column(e))); }
    bool Has(int row, int e) { return e <= high_ && e >= low_ && At(row, e).digit != 0; }
    // The digit at exponent e of a row, or -1.
    int DigitAt(int row, int e);

    // Writes a digit (fresh).
    void Put(int row, int e, int digit);
    // Writes `number` with its last digit at exponent `last`, its point where it has one.
    void PutNumber(int row, const Digits& number, int last);
    void SetAbove(int row, int e, std::string text);
    void Rule(int row, int fromE, int toE);
    StepBoard& Board() { return board_; }

    // The board as it stands becomes a step, with the column of exponent `lit` lit.
    static constexpr int kNoColumn = 1 << 20;
    void Step(std::string say, std::string expect = {}, std::string hint = {}, int lit = kNoColumn);

    // Drops the columns no step of this calculation writes in (a carry that never came).
    void Finish();

private:
    WorkedSolution& out_;
    int part_;
    int high_;
    int low_;
    std::size_t firstStep_;
    StepBoard board_;
};

// The workings, one for each operation; each adds its steps to `out` and returns the result.
bool WorkAddition(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result);
bool WorkSubtraction(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result);
bool WorkMultiplication(const std::vector<Digits>& operands, WorkedSolution& out, Digits& result);
bool WorkDivision(const Digits& dividend, const Digits& divisor, WorkedSolution& out,
                  Digits& result);

// Column addition of some rows of a board, from exponent `low` up: each column's digits and
// the carry, the digit written into `total`, the carry over the next column in `carryRow`.
// With `withPoint`, the point goes into the total once the places after it are done.
void AddColumns(BoardWriter& board, const std::vector<int>& rows, int carryRow, int total, int low,
                bool withPoint);

}  // namespace zalvoria::worked
