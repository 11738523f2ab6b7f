/*
 * Turns a lesson form into the text of a question set. The form's fields are checked first, then
 * written into a one-level JSON config, which is parsed and handed to the generator just as text.
 * Each generated line is checked before the text is returned, so one bad line rejects the whole
 * set. Bad fields, config errors and generation errors all reach the caller as
 * std::invalid_argument.
 */
#include "app/server_lessons.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "generation/generation_error.h"
#include "generation/set_authoring.h"
#include "generation/set_checker.h"
#include "generation/set_config.h"
#include "generation/split_text.h"

namespace zalvoria {

std::string MakeLessonSet(const LessonForm& form) {
    using nlohmann::json;
    bool addOrMinus = form.operation == "add" || form.operation == "minus";
    if (!addOrMinus && form.operation != "multiply" && form.operation != "divide") {
        throw std::invalid_argument("unknown operation");
    }
    // These bounds must hold before the arithmetic below: six digits keep the upper limit at
    // 1000000, well inside int32_t, and at least one question keeps the last index from going
    // negative.
    if (form.digits < 1 || form.digits > 6 || form.questions < 1 || form.questions > 500 ||
        form.decimalPlaces < 0 || form.decimalPlaces > 3 || form.operands < 2 ||
        form.operands > 5) {
        throw std::invalid_argument("a field is out of range");
    }
    if (form.operation == "divide" && form.operands != 2) {
        throw std::invalid_argument("a division has two numbers");
    }
    // Three digits give low 100 and high 1000; one digit gives 1 and 10, so zero is not in the
    // range.
    const int32_t low = form.digits == 1 ? 1 : static_cast<int32_t>(std::pow(10, form.digits - 1));
    const int32_t high = static_cast<int32_t>(std::pow(10, form.digits));
    // Zero-based index of the last question, used as the bound of the single level and range so
    // that they span the set: 20 questions give 19.
    const int32_t last = form.questions - 1;
    json level = {{"level", 1},
                  {"difficulityBasedOnCurrentTotalExpression", {last}},
                  {"totalOperand", {form.operands}},
                  {"isWholeNumber", form.decimalPlaces == 0},
                  {"isDecimalNumber", form.decimalPlaces > 0},
                  {"minMaxWholeNumber", json::array()},
                  {"minMaxDecimalNumber", json::array()}};
    if (form.decimalPlaces == 0) {
        json range = {{"maxCurrentExpressionCount", last}, {"min", low}, {"max", high}};
        if (!addOrMinus) {
            // Division caps this limit at 13: one digit gives 10, two or more give 13.
            range["maxType2"] = form.operation == "divide" ? std::min(high, 13) : high;
        }
        level["minMaxWholeNumber"].push_back(range);
    } else {
        // One unit in the last decimal place, taken off the upper limit to keep the digit count:
        // two digits with two places end at 99.99.
        double step = std::pow(10.0, -form.decimalPlaces);
        level["minMaxDecimalNumber"].push_back(
            {{"maxCurrentExpressionCount", last}, {"min", low}, {"max", high - step}});
    }
    // Addition and subtraction ask for at least one decimal place even for whole numbers. The
    // repeat gap shrinks with short sets: 5 questions give 4, a single one gives 0.
    json config = {
        {"generator", addOrMinus ? "GenerateSetOfQuestionTolak" : "GenerateSetOfQuestion"},
        {"operators", form.operation},
        {"gameplayToGenerate", "easy"},
        {"level", 1},
        {"decimalPlace", std::max(form.decimalPlaces, addOrMinus ? 1 : 0)},
        {"totalQuestionToGenerate", form.questions},
        {"lineRules", {{"repeatGap", std::min(10, last)}, {"allowOnes", true}}},
        {"gameplayType", {{{"gameplay", "easy"}, {"level", {level}}}}}};
    try {
        SetConfig setConfig = ReadSetConfig(config.dump());
        GeneratedSet set = GenerateSetText(setConfig);
        if (set.lines == 0) {
            throw std::invalid_argument("no question could be made from these fields");
        }
        for (std::string_view line : SplitText(set.text, '\n')) {
            if (std::optional<std::string> problem =
                    CheckQuestionLine(line, form.operation, false)) {
                throw std::invalid_argument("a question came out wrong (" + *problem +
                                            "); try other fields");
            }
        }
        return set.text;
    } catch (const ConfigError& error) {
        throw std::invalid_argument(std::string("these fields make no set: ") + error.what());
    } catch (const GenerationError& error) {
        throw std::invalid_argument(std::string("these fields make no set: ") + error.what());
    }
}

}  // namespace zalvoria
