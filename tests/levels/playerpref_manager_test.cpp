/*
 * Checks the solved counts kept for each difficulty and set, and the totals stored beside them. A
 * test writes through one PlayerprefManager and reads back through its getters or straight from
 * the preferences, where a set's key is the difficulty's name followed by the set number. The
 * total is worked out when a set is written, not when it is read, and the expectations rest on
 * that.
 */
#include "levels/playerpref_manager.h"

#include <gtest/gtest.h>

#include "levels_test_support.h"

namespace zalvoria {
namespace {

using testing::LevelsTest;

class SolvedCountsTest : public LevelsTest {
protected:
    // Made on first use and then shared for the rest of the test. The names are filled in before
    // it is handed out because the preference keys are built from them.
    PlayerprefManager& counts() {
        if (!counts_) {
            auto& c = engine.world().Create("Counts").AddComponent<PlayerprefManager>();
            c.prefNameTotalSolveLevelSelectionEasy = "add Easy";
            c.prefNameTotalSolveLevelSelectionIntermediate = "add Intermediate";
            c.prefNameTotalSolveLevelSelectionHard = "add Hard";
            counts_ = &c;
        }
        return *counts_;
    }
    PlayerprefManager* counts_ = nullptr;
};

TEST_F(SolvedCountsTest, ASetWriteStoresItsCountAndTheSumOfItsDifficulty) {
    PlayerprefManager& c = counts();
    c.SetTotalSolveLevelSelectionEasySet1(10);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySetAll(), 10);
    c.SetTotalSolveLevelSelectionEasySet2(5);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySet1(), 10);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySet2(), 5);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySetAll(), 15);
    EXPECT_EQ(prefs().GetInt("add Easy Set 2"), 5);
    EXPECT_EQ(prefs().GetInt("add Easy"), 15);

    // Stored as given: a smaller (or negative) count lowers the total.
    c.SetTotalSolveLevelSelectionEasySet1(-4);
    // Set 1 is replaced, not added to: -4 and the 5 of set 2 give 1.
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySetAll(), 1);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionIntermediateSetAll(), 0)
        << "other difficulties untouched";
}

TEST_F(SolvedCountsTest, OnlyHardHasAFourthSet) {
    PlayerprefManager& c = counts();
    // Planted directly in the preferences: if a fourth set were summed, easy would read 100 and
    // not 1. Hard does count its fourth, 3 + 4 = 7.
    prefs().SetInt("add Easy Set 4", 99);
    prefs().SetInt("add Intermediate Set 4", 99);
    c.SetTotalSolveLevelSelectionEasySet3(1);
    c.SetTotalSolveLevelSelectionIntermediateSet3(2);
    c.SetTotalSolveLevelSelectionHardSet4(3);
    c.SetTotalSolveLevelSelectionHardSet1(4);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionEasySetAll(), 1);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionIntermediateSetAll(), 2);
    EXPECT_EQ(c.GetTotalSolveLevelSelectionHardSetAll(), 7);
    EXPECT_EQ(c.GetTotalSolve(Difficulty::easy, 4), 0);
    c.SetTotalSolve(Difficulty::easy, 4, 5);
    EXPECT_EQ(prefs().GetInt("add Easy Set 4"), 99) << "no easy set 4 is ever written";
}

TEST_F(SolvedCountsTest, ATotalNeverWrittenReadsZeroWhateverItsSetsHold) {
    // Written past the setter, so no total is worked out and the getter finds none stored.
    prefs().SetInt("add Hard Set 1", 12);
    EXPECT_EQ(counts().GetTotalSolveLevelSelectionHardSetAll(), 0);
    EXPECT_EQ(counts().GetTotalSolveLevelSelectionHardSet1(), 12);
}

TEST_F(SolvedCountsTest, TotalsAddIn32BitArithmetic) {
    PlayerprefManager& c = counts();
    c.SetTotalSolveLevelSelectionHardSet1(2147483647);
    c.SetTotalSolveLevelSelectionHardSet2(1);
    // 2147483647 + 1 wraps round to the lowest 32-bit value. It is spelled as a subtraction
    // because 2147483648 does not fit an int literal.
    EXPECT_EQ(c.GetTotalSolveLevelSelectionHardSetAll(), -2147483647 - 1);
}

}  // namespace
}  // namespace zalvoria
