#pragma once

#include <cstdint>
#include <string_view>

#include "generation/question_loop.h"
#include "platform/services/random.h"

namespace zalvoria {

// The draws the operations share.

// A decimal draw from min to max (both included), widened to double and rounded to `decimals`
// places. Throws std::out_of_range for places outside 0 to 15.
double DrawRounded(Random& random, float min, float max, int decimals);

// A whole draw from 0 to 2: true (1) selects decimals, false (0) a whole number.
bool Coin(Random& random);

// A whole-kind sum or product, worked in 64 bits, back in the 32 bits a question number has;
// stops the generation when it does not fit (the answer would be wrong otherwise).
std::int32_t CheckedWhole(std::int64_t value, const QuestionPlace& place, std::string_view what);

}  // namespace zalvoria
