#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zalvoria {

// Where a generator sends its diagnostic lines; unset means they are dropped.
using DebugLog = std::function<void(const std::string&)>;

// The divisors a decimal dividend may get, each of which leaves a quotient with at most one
// decimal more than the dividend. The dividend is read in the general form: with a fraction,
// a = its whole part and f = its fraction digits as a whole number (12.05 gives 12 and 5); every
// q from 2 to f that divides both a and f, in increasing order (each one logged), then 1 and
// the dividend itself, and 2 and 10 when no q was found. A whole dividend gets 1, itself, 2 and
// 10.
std::vector<double> CandidateDivisors(double dividend, const DebugLog& debugLog);

}  // namespace zalvoria
