#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generation_names.h"

namespace zalvoria {

// The sign between two operands with a blank on each side: " + ", " - ", " x " (small latin
// x), " ÷ " (U+00F7 in UTF-8).
std::string_view OperatorSeparator(std::string_view operatorsName);

template <class Operators>
std::string_view OperatorSeparator(Operators operators) {
    return OperatorSeparator(EnumName(operators, kOperatorsNames));
}

// Places of the fixed form for a generator's decimalPlace: 1 and 2 stand, every other value
// gives 3.
int FixedDecimals(int decimalPlace);

// Builds a question line: the first operand in the first form, then each later operand after
// the separator in the later form, and after the last one " = " and the answer in the later
// form. A single operand is the bare number, with no " = " and no answer.
template <class Number, class FirstForm, class LaterForm>
std::string WriteExpression(const std::vector<Number>& operands, Number answer,
                            std::string_view separator, FirstForm first, LaterForm later) {
    std::string line;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        if (i == 0) {
            line += first(operands[i]);
            continue;
        }
        line += separator;
        line += later(operands[i]);
        if (i + 1 == operands.size()) {
            line += " = ";
            line += later(answer);
        }
    }
    return line;
}

// The text forms the writers of both generators use, each number in the form named.
std::string WriteWholeExpression(const std::vector<std::int32_t>& operands, std::int32_t answer,
                                 std::string_view separator);
std::string WriteGeneralExpression(const std::vector<double>& operands, double answer,
                                   std::string_view separator);
std::string WriteFixedExpression(const std::vector<double>& operands, double answer,
                                 std::string_view separator, int places);
// The first operand in the general form, later operands and the answer in the fixed form.
std::string WriteGeneralThenFixedExpression(const std::vector<double>& operands, double answer,
                                            std::string_view separator, int places);

}  // namespace zalvoria
