/*
 * Works a question out column by column and records each stage as a step with its own copy of the
 * board. WorkSolution reads and limits the operands, hands them to the working for the operation,
 * then adds English hints for the log and a closing step. Workings write digits through a
 * BoardWriter, whose Step takes the snapshot and whose Finish cuts away unused columns. Places are
 * counted by power of ten: 0 is the ones, 1 the tens, -1 the tenths.
 */
#include "practice/steps/worked_builder.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/services/language.h"
#include "practice/sets/question_line.h"
#include "practice/steps/worked_solution.h"

namespace zalvoria {

// Empty places are skipped, not read as 0, so the number is right only when its digits stand
// without gaps. A point with no digit after it is dropped: "12." gives "12".
std::string RowNumber(const StepRow& row) {
    std::string text;
    for (const StepCell& cell : row.cells) {
        if (cell.digit != 0) {
            text += cell.digit;
            if (cell.pointAfter) {
                text += '.';
            }
        }
    }
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

namespace worked {

// Gives the digit at place e, or -1 where the number has none. For "12.5" the digits are "125"
// with two whole ones: e = 0 gives index 1, the 2; e = -1 gives the 5; e = 2 falls before the
// start and gives -1.
int Digits::At(int e) const {
    const int index = WholeDigits() - 1 - e;
    if (index < 0 || index >= int(digits.size())) {
        return -1;
    }
    return digits[std::size_t(index)] - '0';
}

std::string Digits::Text() const {
    if (scale == 0) {
        return digits;
    }
    const std::size_t whole = digits.size() - std::size_t(scale);
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

// Drops leading zeros but keeps the last digit before the point: "007.5" becomes "7.5" and "0.5"
// stays. The scale is unchanged because only whole digits go.
Digits Digits::Trimmed() const {
    Digits t = *this;
    std::size_t drop = 0;
    while (int(drop) + 1 < t.WholeDigits() && t.digits[drop] == '0') {
        ++drop;
    }
    t.digits.erase(0, drop);
    return t;
}

bool Digits::IsZero() const {
    return digits.find_first_not_of('0') == std::string::npos;
}

// Accepts plain digits with at most one point and at least one digit on each side of it, so "",
// ".5", "3.", "-3" and "1.2.3" are refused; a second point fails as a character of the fraction.
// On failure `out` is left as it was.
bool ReadDigits(std::string_view text, Digits& out) {
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    auto digitsOnly = [](std::string_view s) {
        return s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (whole.empty() || !digitsOnly(whole) || !digitsOnly(fraction) ||
        (dot != std::string_view::npos && fraction.empty())) {
        return false;
    }
    out.digits = std::string(whole) + std::string(fraction);
    out.scale = int(fraction.size());
    return true;
}

std::string PlaceName(int e) {
    static constexpr std::array<const char*, 10> kWhole{
        "ones",      "tens",          "hundreds",
        "thousands", "ten thousands", "hundred thousands",
        "millions",  "ten millions",  "hundred millions",
        "billions"};
    static constexpr std::array<const char*, 6> kParts{
        "tenths",          "hundredths",          "thousandths",
        "ten-thousandths", "hundred-thousandths", "millionths"};
    if (e >= 0 && e < int(kWhole.size())) {
        return T(kWhole[std::size_t(e)]);
    }
    if (e < 0 && -e <= int(kParts.size())) {
        return T(kParts[std::size_t(-e - 1)]);
    }
    // Beyond the named places the position is counted: e = 10 is place 11 from the point, e = -7
    // is place 7 after it.
    return e > 0 ? Fill(T("place {n} from the point"), {{"n", Num(e + 1)}})
                 : Fill(T("place {n} after the point"), {{"n", Num(-e)}});
}

std::string Num(long long v) {
    return std::to_string(v);
}

// The board spans the places from high down to low, both included: 3 to -2 makes six columns. The
// number of steps already in `out` is kept, so that Finish trims this writer's steps and leaves
// earlier ones alone.
BoardWriter::BoardWriter(WorkedSolution& out, int part, int high, int low)
    : out_(out), part_(part), high_(high), low_(low), firstStep_(out.steps.size()) {
    board_.columns = high - low + 1;
}

int BoardWriter::AddRow(RowRole role) {
    StepRow row;
    row.role = role;
    row.cells.resize(std::size_t(board_.columns));
    board_.rows.push_back(std::move(row));
    return int(board_.rows.size()) - 1;
}

int BoardWriter::DigitAt(int row, int e) {
    return Has(row, e) ? At(row, e).digit - '0' : -1;
}

void BoardWriter::Put(int row, int e, int digit) {
    StepCell& cell = At(row, e);
    cell.digit = char('0' + digit);
    cell.fresh = true;
}

// `last` is the place of the number's last digit, and the others go to its left. "12.5" with last
// = -1 puts 1, 2 and 5 at places 1, 0 and -1, and the point after the 2.
void BoardWriter::PutNumber(int row, const Digits& number, int last) {
    const int n = int(number.digits.size());
    for (int i = 0; i < n; ++i) {
        const int e = last + (n - 1 - i);
        Put(row, e, number.digits[std::size_t(i)] - '0');
        if (number.scale > 0 && i == n - 1 - number.scale) {
            At(row, e).pointAfter = true;
        }
    }
}

void BoardWriter::SetAbove(int row, int e, std::string text) {
    StepCell& cell = At(row, e);
    cell.above = std::move(text);
    cell.fresh = true;
}

void BoardWriter::Rule(int row, int fromE, int toE) {
    Row(row).ruleFrom = Column(fromE);
    Row(row).ruleTo = Column(toE);
}

// Copies the board as it stands, so the marks of a step must be written before this call. Clearing
// `fresh` afterwards makes the next snapshot highlight only what is written from then on.
void BoardWriter::Step(std::string say, std::string expect, std::string hint, int lit) {
    WorkedStep step;
    board_.litColumn = lit == kNoColumn ? -1 : Column(lit);
    step.board = board_;
    step.say = std::move(say);
    step.expect = std::move(expect);
    step.hint = std::move(hint);
    step.part = part_;
    out_.steps.push_back(std::move(step));
    for (StepRow& row : board_.rows) {
        for (StepCell& cell : row.cells) {
            cell.fresh = false;
        }
    }
}

// Cuts the empty columns at both sides. The range is taken over all of this writer's steps
// together, so the columns keep their places when the board goes from one step to the next. With
// columns 2 to 4 in use, three are kept and a lit column 4 becomes 2.
void BoardWriter::Finish() {
    int first = board_.columns;
    int last = -1;
    auto use = [&](int column) {
        first = std::min(first, column);
        last = std::max(last, column);
    };
    for (std::size_t s = firstStep_; s < out_.steps.size(); ++s) {
        for (const StepRow& row : out_.steps[s].board.rows) {
            for (int c = 0; c < int(row.cells.size()); ++c) {
                const StepCell& cell = row.cells[std::size_t(c)];
                if (cell.digit != 0 || !cell.above.empty() || cell.tenIn) {
                    use(c);
                }
            }
            // A sign at -1 stands left of the board and takes up no column.
            if (!row.sign.empty() && row.signColumn >= 0) {
                use(row.signColumn);
            }
        }
    }
    if (last < first) {
        return;
    }
    const int keep = last - first + 1;
    auto shift = [&](int& column) {
        // Negative columns keep their meaning of "none" or "left of the board". The clamp pulls in
        // a rule that reached past the columns kept.
        if (column >= 0) {
            column = std::clamp(column - first, 0, keep - 1);
        }
    };
    for (std::size_t s = firstStep_; s < out_.steps.size(); ++s) {
        StepBoard& b = out_.steps[s].board;
        b.columns = keep;
        shift(b.litColumn);
        for (StepRow& row : b.rows) {
            // The right end goes first; erasing the left end would move the indices this line
            // counts on.
            row.cells.erase(row.cells.begin() + first + keep, row.cells.end());
            row.cells.erase(row.cells.begin(), row.cells.begin() + first);
            shift(row.signColumn);
            shift(row.ruleFrom);
            shift(row.ruleTo);
        }
    }
}

// Adds the given rows from place `low` leftwards, one step for each column, writing digits in
// `total` and carries above `carryRow`. With a carry of 1 and the digits 4 and 7, the sum 12
// writes 2 and carries 1.
void AddColumns(BoardWriter& b, const std::vector<int>& rows, int carryRow, int total, int low,
                bool withPoint) {
    int high = low;
    for (int row : rows) {
        for (int e = b.High(); e >= b.Low(); --e) {
            if (b.Has(row, e)) {
                high = std::max(high, e);
            }
        }
    }
    int carry = 0;
    // Runs on past the highest digit while a carry is left, so the board needs free columns there.
    for (int e = low; e <= high || carry > 0; ++e) {
        // The point gets a step of its own, just before the ones are added; its empty `expect`
        // means that the child is asked nothing.
        if (withPoint && e == 0 && low < 0) {
            b.At(total, 0).pointAfter = true;
            b.Step(T("Put the point in the answer, under the other points."), {}, {}, 0);
        }
        std::vector<int> terms;
        // The carry comes first among the terms, so the sentence and the hint begin with it.
        if (carry > 0) {
            terms.push_back(carry);
        }
        const bool carried = carry > 0;
        int sum = carry;
        int digits = 0;
        for (int row : rows) {
            const int d = b.DigitAt(row, e);
            if (d >= 0) {
                terms.push_back(d);
                sum += d;
                ++digits;
            }
        }
        const std::string place = PlaceName(e);
        if (digits == 0) {
            // Only the carry is left: it is written in front.
            b.Put(total, e, carry % 10);
            // Many rows can carry more than 9: a carry of 11 writes 1 here and leaves 1 for the
            // next column.
            carry /= 10;
            b.Step(Fill(T("Write the carry {carry} in the {place}."),
                        {{"carry", Num(terms.front())}, {"place", place}}),
                   Num(terms.front() % 10),
                   Fill(T("Write the carry in the {place}."), {{"place", place}}), e);
            continue;
        }
        std::string sumText;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            sumText += (i == 0 ? "" : " + ") + Num(terms[i]);
        }
        std::string say = terms.size() == 1 ? Fill(T("Only {sum} in the {place}."),
                                                   {{"sum", sumText}, {"place", place}})
                                            : sumText + " = " + Num(sum) + ".";
        b.Put(total, e, sum % 10);
        carry = sum / 10;
        if (carry > 0) {
            b.SetAbove(carryRow, e + 1, Num(carry));
            say += " " + Fill(T("Write {digit} and carry {carry} to the {place}."),
                              {{"digit", Num(sum % 10)},
                               {"carry", Num(carry)},
                               {"place", PlaceName(e + 1)}});
        } else {
            say += " " + Fill(T("Write {digit}."), {{"digit", Num(sum % 10)}});
        }
        const std::string hint = terms.size() == 1 ? T("Write what is in the {place}.")
                                 : carried         ? T("Add the {place} and the carry: {sum}.")
                                                   : T("Add the {place}: {sum}.");
        b.Step(say, Num(sum % 10), Fill(hint, {{"place", place}, {"sum", sumText}}), e);
    }
}

}  // namespace worked

namespace {

// Returns false when there is no working; `out` may then hold some steps already, so the caller
// must drop it.
bool Work(const std::vector<worked::Digits>& numbers, Operators operation, WorkedSolution& out,
          worked::Digits& result) {
    try {
        switch (operation) {
            case Operators::add:
                return worked::WorkAddition(numbers, out, result);
            case Operators::minus:
                return worked::WorkSubtraction(numbers, out, result);
            case Operators::multiply:
                return worked::WorkMultiplication(numbers, out, result);
            case Operators::divide:
                return numbers.size() == 2 &&
                       worked::WorkDivision(numbers[0], numbers[1], out, result);
        }
    } catch (const std::out_of_range&) {
        // A place the board was not made wide enough for: no working rather than a wrong one.
    }
    return false;
}

}  // namespace

std::optional<WorkedSolution> WorkSolution(const std::vector<std::string>& operands,
                                           Operators operation) {
    // What the board can show a child (a hand-made set may hold anything).
    constexpr std::size_t kMostNumbers = 12;
    constexpr std::size_t kLongestNumber = 20;
    constexpr std::size_t kMostFactorDigits = 40;
    if (operands.empty() || operands.size() > kMostNumbers) {
        return std::nullopt;
    }
    std::vector<worked::Digits> numbers;
    std::size_t digits = 0;
    for (const std::string& text : operands) {
        worked::Digits d;
        if (!worked::ReadDigits(text, d) || d.digits.size() > kLongestNumber) {
            return std::nullopt;
        }
        digits += d.digits.size();
        numbers.push_back(d);
    }
    // Factors are also limited by their digits taken together: two of 20 digits pass, three of 14
    // do not.
    if (operation == Operators::multiply && digits > kMostFactorDigits) {
        return std::nullopt;
    }
    WorkedSolution out;
    out.operation = operation;
    worked::Digits result;
    const bool worked = Work(numbers, operation, out, result);
    // The closing step is copied from the last one, so a working without steps has to end here.
    if (!worked || out.steps.empty()) {
        return std::nullopt;
    }
    for (WorkedStep& step : out.steps) {
        step.loggedHint = step.hint;
    }
    // The scope ends with this block, so the closing sentence below is again in the child's
    // language. Steps are paired by index, which relies on both runs making the same steps in the
    // same order.
    if (CurrentLanguage().code != kEnglish) {
        // The log speaks English: the same working once more in English, for its hints.
        const LanguageScope english{Language{}};
        WorkedSolution inEnglish;
        worked::Digits same;
        Work(numbers, operation, inEnglish, same);
        for (std::size_t i = 0; i < out.steps.size() && i < inEnglish.steps.size(); ++i) {
            out.steps[i].loggedHint = inEnglish.steps[i].hint;
        }
    }
    out.result = result.Text();
    // The last board again, with the whole line said.
    static constexpr std::array<const char*, 4> kSigns{" + ", " \u2212 ", " \u00d7 ", " \u00f7 "};
    std::string line;
    for (const std::string& text : operands) {
        // The sign table is indexed by the operation's value, so its order has to follow the
        // Operators enum.
        line += (line.empty() ? "" : kSigns[std::size_t(operation)]) + text;
    }
    WorkedStep done = out.steps.back();
    done.board.litColumn = -1;
    for (StepRow& row : done.board.rows) {
        for (StepCell& cell : row.cells) {
            cell.fresh = false;
        }
    }
    done.say = Fill(T("So {question} = {answer}."), {{"question", line}, {"answer", out.result}});
    // The closing step asks for nothing, so it carries no digit to type and no hint.
    done.expect.clear();
    done.hint.clear();
    done.loggedHint.clear();
    out.steps.push_back(std::move(done));
    return out;
}

// Only the operands are passed on; the answer written in the line plays no part in the working.
std::optional<WorkedSolution> WorkLine(std::string_view line, Operators operation) {
    const QuestionLine q = ReadQuestionLine(line, operation);
    std::vector<std::string> operands;
    for (const Operand& o : q.operands) {
        operands.push_back(o.text);
    }
    return WorkSolution(operands, operation);
}

}  // namespace zalvoria
