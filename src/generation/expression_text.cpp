/*
 * Turns operands and an answer into question lines by handing WriteExpression a pair of number
 * formatters, one for the first operand and one for the rest. The functions differ only in that
 * pair, so the layout of a line is decided in one place.
 */
#include "generation/expression_text.h"

#include "platform/services/number_text.h"

namespace zalvoria {

std::string_view OperatorSeparator(std::string_view operatorsName) {
    if (operatorsName == "add") {
        return " + ";
    }
    if (operatorsName == "minus") {
        return " - ";
    }
    if (operatorsName == "multiply") {
        return " x ";
    }
    if (operatorsName == "divide") {
        return " \u00F7 ";
    }
    // An unknown name gives a single blank instead of an error, so the operands would stand side
    // by side without a sign.
    return " ";
}

int FixedDecimals(int decimalPlace) {
    return decimalPlace == 1 || decimalPlace == 2 ? decimalPlace : 3;
}

namespace {

std::string General(double v) {
    return FormatGeneral(v);
}

}  // namespace

std::string WriteWholeExpression(const std::vector<std::int32_t>& operands, std::int32_t answer,
                                 std::string_view separator) {
    const auto whole = [](std::int32_t v) { return FormatInt(v); };
    return WriteExpression(operands, answer, separator, whole, whole);
}

std::string WriteGeneralExpression(const std::vector<double>& operands, double answer,
                                   std::string_view separator) {
    return WriteExpression(operands, answer, separator, General, General);
}

std::string WriteFixedExpression(const std::vector<double>& operands, double answer,
                                 std::string_view separator, int places) {
    const auto fixed = [places](double v) { return FormatFixed(v, places); };
    return WriteExpression(operands, answer, separator, fixed, fixed);
}

// For the operands 1.5 and 2, the answer 3.5, " + " and 2 places, the line is "1.5 + 2.00 = 3.50":
// the first operand keeps its short form.
std::string WriteGeneralThenFixedExpression(const std::vector<double>& operands, double answer,
                                            std::string_view separator, int places) {
    const auto fixed = [places](double v) { return FormatFixed(v, places); };
    return WriteExpression(operands, answer, separator, General, fixed);
}

}  // namespace zalvoria
