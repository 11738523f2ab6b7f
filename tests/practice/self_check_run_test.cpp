/*
 * Runs the checking tool on an opened practice and compares its status and both output streams.
 * Status 0 means all questions are right, 1 that some are wrong or unplayable, and 2 that the set
 * could not be read.
 */
#include "practice/self_check_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "practice_test_support.h"

namespace zalvoria {
namespace {

using testing::Open;
using testing::PracticeTest;

// Questions are numbered from 1 and slots from 0. For 3 + 5 = -2 the report gives the negative
// answer as the reason, not the wrong sum.
TEST_F(PracticeTest, TheCheckingToolWritesEachBadLineAndASummaryWithItsStatus) {
    struct Case {
        const char* set;
        int status;
        const char* out;
    };
    const Case cases[] = {
        {"1 + 1 = 2\n1.5 + 2.25 = 3.75\n7 + 2 + 1 = 10", 0, "s.txt: 3 questions, all right\n"},
        {"1 + 1 = 2", 0, "s.txt: 1 question, all right\n"},
        {"1 + 1 = 2\n4 + 4 = 9\n3 + 5 = -2", 1,
         "s.txt: Question 2 (slot 1): 4 + 4 = 9 but the numbers give 8\n"
         "s.txt: Question 3 (slot 2): cannot be played: its answer -2 is below zero, and the "
         "keypad has no minus sign\n"
         "s.txt: 3 questions, 2 wrong or unplayable\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        OpenSet(c.set, {Operators::add, false, true, true});
        std::ostringstream out, err;
        EXPECT_EQ(RunSelfCheck(engine, "s.txt", out, err), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(PracticeTest, TheCheckingToolRefusesAPracticeWithoutASet) {
    OpenSet("", {Operators::add, false, true, true, "/no/such/set.txt"});
    std::ostringstream out, err;
    // The error names the set by this argument, not by the path it was opened with.
    EXPECT_EQ(RunSelfCheck(engine, "set.txt", out, err), 2);
    EXPECT_EQ(err.str(), "error: cannot read the question set set.txt: there is no such file\n");
}

}  // namespace
}  // namespace zalvoria
