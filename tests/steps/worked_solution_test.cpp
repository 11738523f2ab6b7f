/*
 * Recomputes worked solutions independently, so that no board shown to a child holds a wrong row.
 * WorkLine or WorkSolution makes the steps; CheckWorking then takes the last board of each part
 * and rebuilds its arithmetic in ExactDecimal, where decimals compare without rounding. The small
 * helpers before it turn a row of cells back into a number, with or without its point, or with its
 * borrows counted. Hand-written cases also fix the wording, the answers asked for, the language
 * and the refusals, and the last test applies the same checks to the shipped sets and to an
 * example made from each line checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generation/exact_decimal.h"
#include "platform/mo_bytes.h"
#include "platform/services/language.h"
#include "platform/services/random.h"
#include "practice/sets/question_line.h"
#include "practice/steps/same_shape.h"
#include "practice/steps/worked_solution.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

// A text that does not parse fails the test but does not stop it, since a gtest ASSERT cannot be
// used in a function that returns a value. The caller goes on with an empty ExactDecimal, so one
// bad text may bring further failures after it.
ExactDecimal Value(const std::string& text) {
    const auto v = ExactDecimal::Parse(text);
    EXPECT_TRUE(v.has_value()) << "not a number: \"" << text << "\"";
    return v.value_or(ExactDecimal{});
}

// A row's digits as one whole number, the point left out (how a long multiplication works).
ExactDecimal WholeValue(const StepRow& row) {
    // A cell with digit 0 is blank; a written zero is the character '0'. Blanks are skipped and
    // points ignored, so a row showing 1.50 gives 150, and an entirely blank row gives 0.
    std::string digits;
    for (const StepCell& c : row.cells) {
        if (c.digit != 0) {
            digits += c.digit;
        }
    }
    return Value(digits.empty() ? "0" : digits);
}

// The digits of a row in columns up to `last`, as one whole number.
ExactDecimal WholeValueUpTo(const StepRow& row, int last) {
    // The limit is a column, not a count of digits: with 2573 in columns 0 to 3, last = 2 gives
    // 257. It must be a valid column of the row.
    std::string digits;
    for (int c = 0; c <= last; ++c) {
        if (row.cells[std::size_t(c)].digit != 0) {
            digits += row.cells[std::size_t(c)].digit;
        }
    }
    return Value(digits.empty() ? "0" : digits);
}

// Ten(0) is 1 and Ten(3) is 1000. The power must not be negative, because it becomes the length of
// the string of zeros.
ExactDecimal Ten(int power) {
    return Value("1" + std::string(std::size_t(power), '0'));
}

// The pointers lead into b.rows, in board order, and hold only while the board lives and its rows
// are not changed.
std::vector<const StepRow*> RowsOf(const StepBoard& b, RowRole role) {
    std::vector<const StepRow*> rows;
    for (const StepRow& r : b.rows) {
        if (r.role == role) {
            rows.push_back(&r);
        }
    }
    return rows;
}

// The value a top row holds once its borrows are counted: every place at what it now reads.
ExactDecimal BorrowedValue(const StepRow& row) {
    ExactDecimal sum;
    // The column of the ones, from which every other place is counted. It is the column the point
    // follows or, in a row without a point, the last one that holds a digit.
    int units = -1;
    for (int c = 0; c < int(row.cells.size()); ++c) {
        if (row.cells[std::size_t(c)].pointAfter) {
            units = c;
        }
    }
    if (units < 0) {
        for (int c = int(row.cells.size()); c-- > 0;) {
            if (row.cells[std::size_t(c)].digit != 0) {
                units = c;
                break;
            }
        }
    }
    for (int c = 0; c < int(row.cells.size()); ++c) {
        const StepCell& cell = row.cells[std::size_t(c)];
        if (cell.digit == 0) {
            continue;
        }
        // A crossed digit is replaced by the number written above it, which may have two digits. A
        // digit that took in a ten without being crossed counts ten more; for a crossed one the
        // number above already says it. In 52 - 7 the top row reads 4 tens and 12 ones, still 52;
        // in 1000 - 1 it reads 0, 9, 9 and 10, and 900 + 90 + 10 is still 1000.
        int place = cell.crossed ? std::stoi(cell.above) : cell.digit - '0';
        if (cell.tenIn && !cell.crossed) {
            place += 10;
        }
        // Columns left of the ones have a positive power and those right of it a negative one: -1
        // multiplies by 0.1, -2 by 0.01.
        const int e = units - c;
        ExactDecimal v = Value(std::to_string(place));
        if (e >= 0) {
            v = v * Ten(e);
        } else {
            v = v * Value("0." + std::string(std::size_t(-e - 1), '0') + "1");
        }
        sum = sum + v;
    }
    return sum;
}

// Every calculation of a worked solution is checked on its last board, row by row, against
// the rows it is made from; and the whole ends on `answer`.
void CheckWorking(const WorkedSolution& w, const std::vector<std::string>& operands,
                  const std::string& answer) {
    // A failed ASSERT leaves only this function, not the test that called it, so a caller that
    // must stop has to ask for the failure itself.
    ASSERT_FALSE(w.steps.empty());
    EXPECT_EQ(Value(w.result), Value(answer)) << "the working ends on " << w.result;
    for (const WorkedStep& s : w.steps) {
        ASSERT_FALSE(s.say.empty());
        // Rows of equal width are what lets the checks below use one column number across
        // different rows of a board.
        for (const StepRow& r : s.board.rows) {
            ASSERT_EQ(int(r.cells.size()), s.board.columns);
        }
        if (!s.expect.empty()) {
            EXPECT_FALSE(s.hint.empty()) << s.say;
            // It names the step, never its outcome.
            EXPECT_EQ(s.hint.find('='), std::string::npos) << s.hint;
            EXPECT_EQ(s.hint.find("Write " + s.expect), std::string::npos) << s.hint;
        }
    }
    // A part's last step carries its finished board. With parts 0, 0, 1 the boards of the second
    // and third steps are taken.
    std::vector<const StepBoard*> lasts;
    for (std::size_t i = 0; i < w.steps.size(); ++i) {
        if (i + 1 == w.steps.size() || w.steps[i + 1].part != w.steps[i].part) {
            lasts.push_back(&w.steps[i].board);
        }
    }
    // The value reached so far, starting at the first operand. Subtraction and multiplication take
    // one further operand in each part and carry the result into the next.
    ExactDecimal running = Value(operands.front());
    switch (w.operation) {
        case Operators::add: {
            ASSERT_EQ(lasts.size(), 1u);
            ExactDecimal sum;
            const auto rows = RowsOf(*lasts[0], RowRole::operand);
            ASSERT_EQ(rows.size(), operands.size());
            for (std::size_t i = 0; i < rows.size(); ++i) {
                EXPECT_EQ(Value(RowNumber(*rows[i])), Value(operands[i]));
                sum = sum + Value(RowNumber(*rows[i]));
            }
            EXPECT_EQ(Value(RowNumber(*RowsOf(*lasts[0], RowRole::total).at(0))), sum);
            break;
        }
        case Operators::minus: {
            // Each number taken away has its own board: 25 - 7 - 3 is worked as 25 - 7 = 18, then
            // 18 - 3 = 15, so the second board must start from 18.
            ASSERT_EQ(lasts.size(), operands.size() - 1);
            for (std::size_t p = 0; p < lasts.size(); ++p) {
                const auto rows = RowsOf(*lasts[p], RowRole::operand);
                ASSERT_EQ(rows.size(), 2u);
                EXPECT_EQ(Value(RowNumber(*rows[0])), running);
                // Borrowing only moves value between places, so the rewritten top row must still
                // be worth the number it started as.
                EXPECT_EQ(BorrowedValue(*rows[0]), running) << "the borrows change the number";
                EXPECT_EQ(Value(RowNumber(*rows[1])), Value(operands[p + 1]));
                running = running - Value(operands[p + 1]);
                EXPECT_EQ(Value(RowNumber(*RowsOf(*lasts[p], RowRole::total).at(0))), running);
            }
            break;
        }
        case Operators::multiply: {
            ASSERT_EQ(lasts.size(), operands.size() - 1);
            for (std::size_t p = 0; p < lasts.size(); ++p) {
                const auto factors = RowsOf(*lasts[p], RowRole::operand);
                ASSERT_EQ(factors.size(), 2u);
                // Long multiplication leaves the points out until the end: 1.5 x 0.25 is worked as
                // 15 x 25 = 375. The rows are therefore compared as whole numbers, and only the
                // total is also read with its point, as 0.375.
                const ExactDecimal top = WholeValue(*factors[0]);
                const std::string lower = RowNumber(*factors[1]);
                std::string lowerDigits;
                for (char c : lower) {
                    if (c != '.') {
                        lowerDigits += c;
                    }
                }
                const auto partials = RowsOf(*lasts[p], RowRole::partial);
                ExactDecimal sum;
                // A board may have no partial products. If it has them, there must be one for each
                // lower digit, a zero included.
                if (!partials.empty()) {
                    ASSERT_EQ(partials.size(), lowerDigits.size());
                }
                for (std::size_t j = 0; j < partials.size(); ++j) {
                    // Partial j belongs to the j-th lower digit from the right and is shifted j
                    // places. For 123 x 205 the rows are 615, 0 and 24600, which add up to 25215.
                    const char digit = lowerDigits[lowerDigits.size() - 1 - j];
                    EXPECT_EQ(WholeValue(*partials[j]),
                              top * Value(std::string(1, digit)) * Ten(int(j)))
                        << "partial product " << j;
                    sum = sum + WholeValue(*partials[j]);
                }
                const StepRow& total = *RowsOf(*lasts[p], RowRole::total).at(0);
                if (!partials.empty()) {
                    EXPECT_EQ(WholeValue(total), sum);
                }
                // Holds with or without partial products, so a board that goes straight to its
                // total is checked too.
                EXPECT_EQ(WholeValue(total), top * Value(lowerDigits));
                running = running * Value(operands[p + 1]);
                EXPECT_EQ(Value(RowNumber(total)), running);
            }
            break;
        }
        case Operators::divide: {
            ASSERT_EQ(lasts.size(), 1u);
            const StepBoard& b = *lasts[0];
            // The board may show a divisor whose point was moved: 12.5 divided by 2.5 is worked as
            // 125 divided by 25. The rows are checked against this one, and the quotient at the
            // end against the operands as given too.
            const ExactDecimal divisor = Value(b.divisor);
            const StepRow& quotient = *RowsOf(b, RowRole::quotient).at(0);
            // The row being divided at this moment: first the dividend, then each difference in
            // turn, together with the digits brought down into it.
            const StepRow* working = RowsOf(b, RowRole::dividend).at(0);
            const ExactDecimal dividend = Value(RowNumber(*working));
            ExactDecimal left;
            bool anyDifference = false;
            for (std::size_t r = 0; r < b.rows.size(); ++r) {
                if (b.rows[r].role != RowRole::product) {
                    continue;
                }
                const StepRow& product = b.rows[r];
                // The product's last digit marks the column being worked. The quotient digit
                // stands over it, and the working row is read only up to it.
                int last = -1;
                for (int c = 0; c < b.columns; ++c) {
                    if (product.cells[std::size_t(c)].digit != 0) {
                        last = c;
                    }
                }
                ASSERT_GE(last, 0);
                const ExactDecimal part = WholeValueUpTo(*working, last);
                const char q = quotient.cells[std::size_t(last)].digit;
                ASSERT_NE(q, 0) << "no quotient digit over the product";
                EXPECT_EQ(WholeValue(product), divisor * Value(std::string(1, q)));
                // The difference stands two rows below its product, with one row between them. The
                // bound is checked first because b.rows is indexed with r + 2.
                ASSERT_LT(r + 2, b.rows.size());
                const StepRow& difference = b.rows[r + 2];
                ASSERT_EQ(difference.role, RowRole::difference);
                // Reading stops at the same column, so digits brought down to its right are left
                // out. In 2573 divided by 83, 257 - 249 leaves 8, although the row then goes on as
                // 83.
                left = WholeValueUpTo(difference, last);
                EXPECT_EQ(left, part - WholeValue(product));
                // What is left must be smaller than the divisor, or the quotient digit was too
                // small.
                EXPECT_LT(left, divisor);
                working = &difference;
                anyDifference = true;
            }
            // Without a product row there is no difference to look at, and the two multiplications
            // below decide alone.
            if (anyDifference) {
                EXPECT_TRUE(left.IsZero()) << "something is left over";
            }
            EXPECT_EQ(Value(RowNumber(quotient)) * divisor, dividend);
            EXPECT_EQ(Value(RowNumber(quotient)) * Value(operands[1]), Value(operands[0]));
            break;
        }
    }
}

// Keeps each operand as text, because its written form matters to the callers: 2.50 and 2.5 are
// equal in value but not in shape.
std::vector<std::string> OperandsOf(const std::string& line, Operators op) {
    std::vector<std::string> out;
    for (const Operand& o : ReadQuestionLine(line, op).operands) {
        out.push_back(o.text);
    }
    return out;
}

struct Case {
    const char* line;
    Operators op;
    // A sentence the working must say, word for word.
    const char* says;
};

TEST(WorkedSolution, HandCheckedCasesEndOnTheirAnswerWithTheStepsASchoolBookShows) {
    // Each case looks for one sentence, so a line with two sentences worth checking, such as 42 -
    // 1.75, is listed twice.
    const Case cases[] = {
        // A carry through several columns.
        {"9999 + 1 = 10000", Operators::add, "9 + 1 = 10. Write 0 and carry 1 to the tens."},
        {"5 + 8 = 13", Operators::add, "Write the carry 1 in the tens."},
        {"1.5 + 2.25 = 3.75", Operators::add,
         "Put the point in the answer, under the other points."},
        // A borrow across zeros.
        {"1000 - 1 = 999", Operators::minus,
         "You cannot take 1 from 0. There are 0s in the tens and hundreds, so take 1 from the "
         "thousands: 1 becomes 0, each 0 becomes 9, and 0 becomes 10."},
        {"52 - 7 = 45", Operators::minus,
         "You cannot take 7 from 2. Take 1 from the tens: 5 becomes 4, and 2 becomes 12."},
        {"25 - 7 - 3 = 15", Operators::minus, "Now take 3 from 18."},
        {"42 - 1.75 = 40.25", Operators::minus, "Write 42 as 42.00, with as many places as 1.75."},
        {"42 - 1.75 = 40.25", Operators::minus,
         "There is a 0 in the tenths, so take 1 from the ones: 2 becomes 1, the 0 becomes 9"},
        // A partial product with a zero digit.
        {"123 x 205 = 25215", Operators::multiply, "Any number times 0 is 0: this row is all 0s."},
        {"12 x 34 = 408", Operators::multiply,
         "Now the 3 in the tens. Write a 0 in the ones first."},
        // A decimal times a decimal.
        {"1.5 x 0.25 = 0.375", Operators::multiply,
         "1.5 has 1 decimal place and 0.25 has 2 decimal places: 3 in all. Count 3 from the "
         "right: 0.375."},
        {"436.7 x 15 x 10 = 65505", Operators::multiply,
         "Now multiply 6550.5 by 10. "
         "Multiply 65505 \u00d7 10 as whole numbers: the point comes back at the end."},
        // A long division with a zero in the quotient.
        {"6406 \u00f7 2 = 3203", Operators::divide, "How many 2s in 0? 0. Write 0 on top."},
        // Bringing down past the dividend's point.
        {"13627.905 \u00f7 10 = 1362.7905", Operators::divide,
         "Write a 0 at the end and bring it down: 50."},
        {"7 \u00f7 4 = 1.75", Operators::divide,
         "Write a point and a 0 after 7, and bring the 0 down: 30."},
        {"97823.656 \u00f7 16 = 6113.9785", Operators::divide,
         "16 does not go into 9, so take 97."},
        // A decimal divisor.
        {"12.5 \u00f7 2.5 = 5", Operators::divide,
         "Move both points 1 place to the right: 12.5 \u00f7 2.5 becomes 125 \u00f7 25."},
        {"0.5 \u00f7 2 = 0.25", Operators::divide,
         "Put the point on top, over the point below it."},
        {"12 \u00f7 0.25 = 48", Operators::divide, "becomes 1200 \u00f7 25."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto w = WorkLine(c.line, c.op);
        ASSERT_TRUE(w.has_value());
        const std::string line = c.line;
        // The expected answer is whatever follows the last space of the line, so each case must
        // end in a space and its answer: "52 - 7 = 45" gives 45.
        CheckWorking(*w, OperandsOf(line, c.op), line.substr(line.rfind(' ') + 1));
        bool said = false;
        for (const WorkedStep& s : w->steps) {
            // The text may be part of a longer sentence and may come in any step.
            said = said || s.say.find(c.says) != std::string::npos;
        }
        EXPECT_TRUE(said) << "never says: " << c.says;
    }
}

TEST(WorkedSolution, ASchoolBookLongDivisionAsksForEachQuotientDigitProductAndDifference) {
    const auto w = WorkLine("2573 \u00f7 83 = 31", Operators::divide);
    ASSERT_TRUE(w.has_value());
    std::vector<std::string> asked;
    for (const WorkedStep& s : w->steps) {
        if (!s.expect.empty()) {
            asked.push_back(s.expect);
        }
    }
    // Digit, product and difference, twice over: 83 goes 3 times into 257, 3 x 83 = 249, and 8 is
    // left; with the 3 brought down, 83 goes once into 83, which leaves 0.
    EXPECT_EQ(asked, (std::vector<std::string>{"3", "249", "8", "1", "83", "0"}));
}

// In another language the steps speak it, and the log still gives each hint in English.
TEST(WorkedSolution, TheStepsSpeakTheChildsLanguageAndTheLogEnglish) {
    Language german;
    german.code = "de";
    german.catalogue = *MessageCatalogue::Read(test::MoBytes({
        {"Add the {place}: {sum}.", "Addiere die {place}: {sum}."},
        {"ones", "Einer"},
    }));
    std::optional<WorkedSolution> inGerman;
    {
        // The language applies while scope lives. The block ends it before the second working is
        // made, which must be in English, and inGerman is declared outside so that the result
        // outlives it.
        const LanguageScope scope(std::move(german));
        inGerman = WorkLine("34 + 25 = 59", Operators::add);
    }
    const auto inEnglish = WorkLine("34 + 25 = 59", Operators::add);
    ASSERT_TRUE(inGerman && inEnglish);
    ASSERT_EQ(inGerman->steps.size(), inEnglish->steps.size());
    bool asked = false;
    for (std::size_t i = 0; i < inGerman->steps.size(); ++i) {
        // The English run serves as the reference: its shown hint at each step must be the logged
        // hint of both runs.
        EXPECT_EQ(inGerman->steps[i].loggedHint, inEnglish->steps[i].hint) << i;
        EXPECT_EQ(inEnglish->steps[i].loggedHint, inEnglish->steps[i].hint) << i;
        // Both the sentence and the place name put into it must be translated. For 34 + 25 the
        // ones are 4 + 5.
        asked = asked || inGerman->steps[i].hint == "Addiere die Einer: 4 + 5.";
    }
    EXPECT_TRUE(asked) << "the ones' hint in German";
}

TEST(WorkedSolution, WhatCannotBeWorkedHasNoWorking) {
    // Refused in turn: an answer below zero, a zero divisor, a quotient that never ends, a
    // negative operand, no operands at all, and a number written with an exponent.
    EXPECT_FALSE(WorkLine("5 - 8 = -3", Operators::minus));
    EXPECT_FALSE(WorkLine("5 \u00f7 0 = 0", Operators::divide));
    EXPECT_FALSE(WorkLine("1 \u00f7 3 = 0.333", Operators::divide));
    EXPECT_FALSE(WorkLine("-5 + 2 = -3", Operators::add));
    EXPECT_FALSE(WorkLine("= 5", Operators::add));
    EXPECT_FALSE(WorkLine("1e3 + 1 = 1001", Operators::add));
    // More than a board can show a child.
    EXPECT_FALSE(WorkLine("123456789012345678901 + 1 = 123456789012345678902", Operators::add));
    EXPECT_FALSE(
        WorkLine("1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + 1 = 13", Operators::add));
    EXPECT_FALSE(
        WorkLine("12345678901234567890 x 12345678901234567890 x 2 = 0", Operators::multiply));
    // Two factors of twenty digits are still accepted, and so are twelve addends; one more of
    // either is refused above. The line claims 0 as its answer and is worked all the same, so the
    // claim is not checked here.
    EXPECT_TRUE(WorkLine("12345678901234567890 x 12345678901234567890 = 0", Operators::multiply));
    EXPECT_TRUE(WorkLine("1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11 + 12 = 78", Operators::add));
}

// Zeros go at the end of a decimal part and at the front of a whole number, and a point with
// nothing after it goes too. The zeros of 100 and the single 0 before a point stay.
TEST(SameShape, ShortestNumberDropsOnlyZerosThatSayNothing) {
    EXPECT_EQ(ShortestNumber("65505.0"), "65505");
    EXPECT_EQ(ShortestNumber("2.50"), "2.5");
    EXPECT_EQ(ShortestNumber("0.375"), "0.375");
    EXPECT_EQ(ShortestNumber("0999"), "999");
    EXPECT_EQ(ShortestNumber("100"), "100");
    EXPECT_EQ(ShortestNumber("0.0"), "0");
}

// The shape of a number as the example must keep it: digits before and after the point.
std::pair<std::size_t, std::size_t> ShapeOf(const std::string& number) {
    // 2.50 has the shape 1 and 2, and 100 has 3 and 0. Zeros at the end count, as this goes by the
    // text and not the value.
    const std::size_t dot = number.find('.');
    return dot == std::string::npos ? std::pair{number.size(), std::size_t{0}}
                                    : std::pair{dot, number.size() - dot - 1};
}

// Over every line of every shipped set (every fifth under the sanitizers): its working ends on
// its answer with every row exact, and a same-shape example with another answer can be made.
TEST(WorkedSolution, EveryShippedLineIsWorkedExactlyAndHasASameShapeExample) {
    const std::filesystem::path sets = testing::TestAssets().folder() / "sets";
    const std::pair<const char*, Operators> operations[] = {{"add", Operators::add},
                                                            {"minus", Operators::minus},
                                                            {"multiply", Operators::multiply},
                                                            {"divide", Operators::divide}};
    // A fixed seed makes the random draws repeat from run to run. The order in which
    // directory_iterator gives the files is unspecified, so on another system a line may meet a
    // different draw.
    Random random(27);
    int lines = 0;
    for (const auto& [folder, op] : operations) {
        for (const auto& entry : std::filesystem::directory_iterator(sets / folder)) {
            if (entry.path().extension() != ".txt") {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (const std::string& line : SplitSetText(text.str())) {
                if (lines++ % ZALVORIA_SHIPPED_LINE_STRIDE != 0) {
                    continue;
                }
                SCOPED_TRACE(entry.path().filename().string() + ": " + line);
                const auto operands = OperandsOf(line, op);
                const auto w = WorkSolution(operands, op);
                ASSERT_TRUE(w.has_value());
                CheckWorking(*w, operands, ReadQuestionLine(line, op).answer);
                const auto example = MakeSameShapeLine(line, op, random);
                ASSERT_TRUE(example.has_value());
                const auto exampleOperands = OperandsOf(*example, op);
                ASSERT_EQ(exampleOperands.size(), operands.size()) << *example;
                for (std::size_t i = 0; i < operands.size(); ++i) {
                    EXPECT_EQ(ShapeOf(exampleOperands[i]), ShapeOf(operands[i])) << *example;
                }
                const std::string exampleAnswer = ReadQuestionLine(*example, op).answer;
                // An example with the same answer would give away the answer to the child's own
                // question.
                EXPECT_NE(Value(exampleAnswer), Value(ReadQuestionLine(line, op).answer));
                // The example is worked from its operands alone and must end on the answer written
                // in its line, so a wrongly made example fails here.
                const auto shown = WorkSolution(exampleOperands, op);
                ASSERT_TRUE(shown.has_value()) << *example;
                CheckWorking(*shown, exampleOperands, exampleAnswer);
                // Stops at the first line that fails, so that one fault does not bury its cause
                // under thousands of reports.
                if (::testing::Test::HasFailure()) {
                    return;
                }
            }
        }
    }
    // Counts every line of the four folders, so a set that is missing or cut short fails here, and
    // adding or removing lines means changing this number.
    EXPECT_EQ(lines, 40000);
}

}  // namespace
}  // namespace zalvoria
