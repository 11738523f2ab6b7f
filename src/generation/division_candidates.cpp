#include "generation/division_candidates.h"

#include <charconv>
#include <cstdint>
#include <numeric>
#include <string_view>

#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

std::int64_t ReadWhole(std::string_view digits) {
    std::int64_t value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// The divisors of g from 2 up, in increasing order: exactly the q from 2 to f that divide both
// a and f when g is their greatest common divisor, found without walking every q up to f (f
// has up to 15 digits).
std::vector<std::int64_t> DivisorsFromTwo(std::int64_t g) {
    std::vector<std::int64_t> small;
    std::vector<std::int64_t> large;
    for (std::int64_t q = 1; q <= g / q; ++q) {
        if (g % q != 0) {
            continue;
        }
        small.push_back(q);
        if (q != g / q) {
            large.push_back(g / q);
        }
    }
    std::vector<std::int64_t> divisors;
    for (const std::int64_t q : small) {
        if (q >= 2) {
            divisors.push_back(q);
        }
    }
    for (auto it = large.rbegin(); it != large.rend(); ++it) {
        divisors.push_back(*it);
    }
    return divisors;
}

}  // namespace

std::vector<double> CandidateDivisors(double dividend, const DebugLog& debugLog) {
    const std::string text = FormatGeneral(dividend);
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return {1.0, dividend, 2.0, 10.0};
    }

    std::string_view whole(text.data(), point);
    if (!whole.empty() && whole.front() == '-') {
        whole.remove_prefix(1);
    }
    const std::int64_t a = ReadWhole(whole);
    const std::int64_t f = ReadWhole(std::string_view(text).substr(point + 1));

    std::vector<double> candidates;
    // A whole part of 0 is a multiple of every q, so then the q are the divisors of f.
    for (const std::int64_t q : DivisorsFromTwo(std::gcd(a, f))) {
        candidates.push_back(static_cast<double>(q));
        if (debugLog) {
            debugLog("tempOperand[0] = " + text + ", q = " + FormatInt(q));
        }
    }
    const bool foundCommonDivisor = !candidates.empty();
    candidates.push_back(1.0);
    candidates.push_back(dividend);
    if (!foundCommonDivisor) {
        candidates.push_back(2.0);
        candidates.push_back(10.0);
    }
    return candidates;
}

}  // namespace zalvoria
