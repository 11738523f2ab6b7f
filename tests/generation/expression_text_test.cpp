// The three expression writers of each generator and the number forms they use.
#include "generation/expression_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generation/generate_set_of_question.h"
#include "generation/generate_set_of_question_tolak.h"

namespace zalvoria {
namespace {

using Gsoq = GenerateSetOfQuestion;
using Tolak = GenerateSetOfQuestionTolak;

// Gives a generator that is never started: the cases call its writers directly with operands and
// an answer of their own, so it needs just the operation and the decimal places. Cases that name
// no decimalPlace rely on the default of 1, which turns 2 into "2.0" in the fixed form.
template <class Generator>
Generator Writing(typename Generator::Operators operators, int decimalPlace = 1) {
    Generator generator;
    generator.operators = operators;
    generator.decimalPlace = decimalPlace;
    return generator;
}

TEST(ExpressionWriters, WriteEachNumberInTheFormOfTheirGeneratorAndOperation) {
    // Each case keeps its call as a function instead of a finished string, so one table can mix
    // both generator types and nothing is written until the loop at the end runs.
    struct Case {
        const char* expected;
        std::function<std::string()> write;
    };
    const Case cases[] = {
        {"12 x 34 = 408",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::multiply)
                 .GenerateExpressionWholeNumber({12, 34}, 408);
         }},
        {"96 \u00F7 8 = 12",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::divide)
                 .GenerateExpressionWholeNumber({96, 8}, 12);
         }},
        {"25 - 7 - 3 = 15",
         [] {
             // Three operands show that the sign goes between each pair, with the answer once at
             // the end.
             return Writing<Tolak>(Tolak::Operators::minus)
                 .GenerateExpressionWholeNumber({25, 7, 3}, 15);
         }},
        {"-3 + 5 = 2",
         [] {
             // A negative first operand keeps its own minus and gets no brackets.
             return Writing<Tolak>(Tolak::Operators::add).GenerateExpressionWholeNumber({-3, 5}, 2);
         }},
        // The addition and subtraction generator writes every decimal number fixed.
        {"1.5 + 2.0 = 3.5",
         [] {
             return Writing<Tolak>(Tolak::Operators::add)
                 .GenerateExpressionDecimalNumber({1.5, 2}, 3.5);
         }},
        {"1.50 + 2.25 = 3.75",
         [] {
             return Writing<Tolak>(Tolak::Operators::add, 2)
                 .GenerateExpressionDecimalNumber({1.5, 2.25}, 3.75);
         }},
        {"0.1 + 0.2 = 0.3",
         [] {
             // In doubles 0.1 + 0.2 is 0.30000000000000004; the one fixed place rounds that to
             // 0.3, so the stray digits do not reach the line.
             return Writing<Tolak>(Tolak::Operators::add)
                 .GenerateExpressionDecimalNumber({0.1, 0.2}, 0.1 + 0.2);
         }},
        {"45.6 - 12.3 = 33.3",
         [] {
             return Writing<Tolak>(Tolak::Operators::minus)
                 .GenerateExpressionDecimalNumber({45.6, 12.3}, 45.6 - 12.3);
         }},
        // decimalPlace other than 1 and 2 gives three places.
        {"1.500 + 2.000 = 3.500",
         [] {
             return Writing<Tolak>(Tolak::Operators::add, 5)
                 .GenerateExpressionDecimalNumber({1.5, 2}, 3.5);
         }},
        // The other generator: general form for multiply and divide...
        {"1.2 x 3 = 3.6",
         [] {
             // The double product 1.2 * 3 falls just short of 3.6 (3.5999999999999996), and the
             // general form must still round it to 3.6. The whole operand stays "3", where the
             // fixed form would give "3.0".
             return Writing<Gsoq>(Gsoq::Operators::multiply)
                 .GenerateExpressionDecimalNumber({1.2, 3}, 1.2 * 3);
         }},
        {"2.5 x 4 = 10",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::multiply)
                 .GenerateExpressionDecimalNumber({2.5, 4}, 10);
         }},
        {"12.5 \u00F7 10 = 1.25",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::divide)
                 .GenerateExpressionDecimalNumber({12.5, 10}, 12.5 / 10);
         }},
        // ...and for add and minus the first operand general, the rest fixed (ties to even).
        {"2 + 1.5 = 3.5",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::add)
                 .GenerateExpressionDecimalNumber({2, 1.5}, 3.5);
         }},
        {"1.25 + 3.0 = 4.2",
         [] {
             // 4.25 is held exactly in binary, so cutting it to one place is a true tie, and the
             // even digit 2 wins over 3. The first operand keeps both of its places because it is
             // not written fixed.
             return Writing<Gsoq>(Gsoq::Operators::add)
                 .GenerateExpressionDecimalNumber({1.25, 3}, 4.25);
         }},
        // The mixed writer: general form throughout, in both generators.
        {"2.7 x 8 = 21.6",
         [] {
             return Writing<Gsoq>(Gsoq::Operators::multiply)
                 .GenerateExpressionWholeAndDecimalNumber({2.7, 8}, 2.7 * 8);
         }},
        {"46 - 12.3 = 33.7",
         [] {
             // The decimal writer of this generator would give "46.0" here; the mixed one leaves a
             // whole operand without a point.
             return Writing<Tolak>(Tolak::Operators::minus)
                 .GenerateExpressionWholeAndDecimalNumber({46, 12.3}, 46 - 12.3);
         }},
        // A single operand is the bare number.
        {"7",
         [] {
             return Writing<Tolak>(Tolak::Operators::add).GenerateExpressionWholeNumber({7}, 7);
         }},
        {"2.5",
         [] {
             return Writing<Tolak>(Tolak::Operators::add)
                 .GenerateExpressionWholeAndDecimalNumber({2.5}, 2.5);
         }},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(), c.expected);
    }
}

}  // namespace
}  // namespace zalvoria
