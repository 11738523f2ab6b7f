/*
 * Turns raw random draws into operand values and keeps whole results within the 32 bits a question
 * number has.
 */
#include "generation/question_draws.h"

#include <limits>
#include <string>

#include "platform/services/number_text.h"

namespace zalvoria {

double DrawRounded(Random& random, float min, float max, int decimals) {
    return RoundHalfEven(static_cast<double>(random.Range(min, max)), decimals);
}

bool Coin(Random& random) {
    return random.Range(0, 2) == 1;
}

std::int32_t CheckedWhole(std::int64_t value, const QuestionPlace& place, std::string_view what) {
    // Compared while still 64 bits wide, so 2147483648 is refused here, where casting first would
    // have changed the value unnoticed.
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        throw GenerationError(Describe(place) + ": " + std::string(what) + " " +
                              std::to_string(value) + " does not fit a 32-bit whole number");
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace zalvoria
