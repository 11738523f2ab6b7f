#include "generation/division_candidates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zalvoria {
namespace {

TEST(DivisionCandidates, EachDividendOffersDivisorsThatKeepTheQuotientShort) {
    struct Case {
        double dividend;
        std::vector<double> candidates;
    };
    const Case cases[] = {
        // 12 and 4 share 2 and 4.
        {12.4, {2, 4, 1, 12.4}},
        // 12 and 5 share nothing: 2 and 10 join.
        {12.5, {1, 12.5, 2, 10}},
        // The fraction digits read as a whole number: 12.05 gives 5.
        {12.05, {1, 12.05, 2, 10}},
        {24.6, {2, 3, 6, 1, 24.6}},
        // A whole part of 0 shares every divisor of the fraction digits.
        {0.5, {5, 1, 0.5}},
        {0.25, {5, 25, 1, 0.25}},
        // Whole dividends, written without a point.
        {7, {1, 7, 2, 10}},
        {12, {1, 12, 2, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dividend);
        EXPECT_EQ(CandidateDivisors(c.dividend, nullptr), c.candidates);
    }
}

TEST(DivisionCandidates, EachCommonDivisorIsLogged) {
    std::vector<std::string> log;
    CandidateDivisors(24.6, [&log](const std::string& line) { log.push_back(line); });
    EXPECT_EQ(log, (std::vector<std::string>{"tempOperand[0] = 24.6, q = 2",
                                             "tempOperand[0] = 24.6, q = 3",
                                             "tempOperand[0] = 24.6, q = 6"}));
}

}  // namespace
}  // namespace zalvoria
