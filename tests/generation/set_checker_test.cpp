// The check every shipped set passes: it must catch each kind of fault a set can have.
#include "generation/set_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zalvoria {
namespace {

// One message for a set of a single line, or "" when the line is sound.
std::string ProblemWith(const std::string& line, const char* operation) {
    // The set is expected to hold 1 line, and repeats are allowed for division only. The operation
    // is made a std::string so that == compares the text and not two pointers.
    const std::vector<std::string> problems =
        CheckSetText(line, SetCheck{operation, 1, std::string(operation) == "divide"});
    // Just the first message is returned, so a line with several faults is judged by the one
    // reported first.
    return problems.empty() ? "" : problems.front();
}

TEST(SetChecker, FindsEveryFaultyLineAndPassesSoundOnes) {
    struct Case {
        const char* operation;
        const char* line;
        // The full message, compared word for word; a change of wording in the checker has to be
        // made here too.
        const char* problem;
    };
    // A question with n operands has 2n + 1 tokens, so 5 to 11 tokens mean 2 to 5 operands, and
    // six operands give the 13 seen below. Each single space separates, so a doubled or trailing
    // space adds an empty token and makes 6. Correct arithmetic is not enough: 3 - 5 = -2 is still
    // reported for its sign.
    const Case cases[] = {
        {"multiply", "12 x 34 = 408", ""},
        {"multiply", "12 x 34 = 407", "line 1: answer 407 should be 408"},
        // Worked exactly, not in doubles.
        {"add", "0.1 + 0.2 = 0.3", ""},
        {"add", "0.1 + 0.2 = 0.30000000000000004",
         "line 1: answer 0.30000000000000004 should be 0.3"},
        {"add", "1.50 + 2.25 = 3.75", ""},
        {"add", "99999999999 + 1 = 100000000000", ""},
        {"multiply", "99999.99 x 99999.99 = 9999998000.0001", ""},
        {"minus", "25 - 7 - 3 = 15", ""},
        {"minus", "45.6 - 12.3 = 33.3", ""},
        {"minus", "3 - 5 = -2", "line 1: has a negative answer"},
        {"divide", "12.4 \u00F7 4 = 3.1", ""},
        {"divide", "12.5 \u00F7 10 = 1.25", ""},
        {"divide", "10 \u00F7 3 = 3.33333333333333",
         "line 1: answer 3.33333333333333 is not the exact quotient"},
        {"divide", "5 \u00F7 0 = 0", "line 1: divides by 0"},
        {"divide", "6 \u00F7 3 \u00F7 2 = 1", "line 1: a division question has exactly 2 operands"},
        {"add", "12 - 34 = 46", "line 1: has the sign \"-\" where \"+\" belongs"},
        {"multiply", "12 \u00D7 34 = 408", "line 1: has the sign \"\u00D7\" where \"x\" belongs"},
        {"add", "12 + 34 46", "line 1: has 4 tokens; a question has 5, 7, 9 or 11"},
        {"add", "12  + 34 = 46", "line 1: has 6 tokens; a question has 5, 7, 9 or 11"},
        {"add", "12 + 34 = 46 ", "line 1: has 6 tokens; a question has 5, 7, 9 or 11"},
        {"add", "1 + 2 + 3 + 4 + 5 + 6 = 21",
         "line 1: has 13 tokens; a question has 5, 7, 9 or 11"},
        {"add", "12 + 34 + 46", "line 1: has no \"=\" before its answer"},
        {"add", "12 + abc = 46", "line 1: operand \"abc\" is no number"},
        {"add", "1e3 + 1 = 1001", "line 1: operand \"1e3\" is no number"},
        {"add", "12 + 34 = 4,6", "line 1: answer \"4,6\" is no number"},
        {"add", "12 + 34 = ?", "line 1: answer \"?\" is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ProblemWith(c.line, c.operation), c.problem);
    }
}

TEST(SetChecker, ChecksTheLineCountEmptyLinesAndRepeats) {
    struct Case {
        const char* what;
        std::string text;
        // Rows that leave out the third value get the default, under which a repeated line is a
        // problem.
        SetCheck check;
        std::vector<std::string> problems;
    };
    // Lines are split at each line feed, so one at the end of the text opens a second, empty line.
    // That gives two messages: the wrong count, then the empty line.
    const Case cases[] = {
        {"sound", "1 + 1 = 2\n1 + 2 = 3", {"add", 2}, {}},
        {"short", "1 + 1 = 2", {"add", 2}, {"the set has 1 lines, not 2"}},
        {"line feed after the last line",
         "1 + 1 = 2\n",
         {"add", 1},
         {"the set has 2 lines, not 1", "line 2: is empty"}},
        {"repeat", "1 + 1 = 2\n1 + 1 = 2", {"add", 2}, {"line 2: repeats an earlier line"}},
        {"repeat allowed in division", "4 \u00F7 2 = 2\n4 \u00F7 2 = 2", {"divide", 2, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Compares whole lists, so an extra message, a lacking one or a different order fails as
        // well; the line count comes before the messages about single lines.
        EXPECT_EQ(CheckSetText(c.text, c.check), c.problems);
    }
}

}  // namespace
}  // namespace zalvoria
