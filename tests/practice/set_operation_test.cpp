/*
 * Checks that the operator tokens in a set's text decide which practice may play it. Each row
 * gives a set, the practice's operation and the expected message, or nullptr when there is no
 * objection. A set that mixes operations is refused even when the practice matches its first line.
 */
#include "practice/sets/set_operation.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(SetOperation, ASetIsForTheOneOperationItsLinesUse) {
    struct Case {
        const char* set;
        Operators practice;
        const char* problem;  // nullptr when the practice can play it
    };
    const Case cases[] = {
        {"12 + 34 = 46\n1 + 1 = 2", Operators::add, nullptr},
        {"100 \u00f7 4 = 25", Operators::divide, nullptr},
        {"5 - -3 = 8", Operators::minus, nullptr},  // "-3" is a number, not a sign
        {"1.5 x 2 = 3", Operators::multiply, nullptr},
        {"", Operators::add, nullptr},  // no operator token: any practice
        {"2573 \u00f7 83 = 31", Operators::add,
         "the question set s.txt is a division set; the addition practice cannot play it"},
        {"2 x 3 = 6", Operators::divide,
         "the question set s.txt is a multiplication set; the division practice cannot play it"},
        {"1 + 1 = 2\n3 - 1 = 2", Operators::add,
         "the question set s.txt mixes addition and subtraction; a set is for one operation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        const auto problem = SetOperationProblem(c.set, c.practice, "s.txt");
        // Both sides turn "no problem" into "(none)", so a message that is missing or unexpected
        // fails with readable text.
        EXPECT_EQ(problem.value_or("(none)"), c.problem ? c.problem : "(none)");
    }
}

}  // namespace
}  // namespace zalvoria
