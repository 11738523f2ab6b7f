#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// Number texts as the game writes and reads them: "." is always the decimal point and the C
// locale never matters. No thousands separators, no exponent, "-" directly before the digits.

// Decimal digits with a leading "-" for negative values.
std::string FormatInt(long long v);

// Rounded to 15 significant digits and written the shortest way: no trailing zeros, no point
// for whole values, never an exponent (1.2 * 3 gives "3.6", 12 gives "12", -0.0 gives "0").
std::string FormatGeneral(double v);

// Rounded to `decimals` places (ties to even, as RoundHalfEven) and written with exactly that
// many digits after "." ("3.0", "2.50"; the sum 0.1 + 0.2 with one place gives "0.3"). No point
// for zero places. Throws std::out_of_range for places outside 0 to 15.
std::string FormatFixed(double v, int decimals);

// The fewest places that read back as the same single-precision number ("0.76", "1", "-0.5");
// meant for values of a few digits (a huge one is written with all its whole digits).
std::string FormatShortest(float v);

// v times 10^decimals, rounded to the nearest whole number with ties to the even one, divided
// by 10^decimals (2.5 gives 2, 3.5 gives 4 at zero places). Throws std::out_of_range for
// places outside 0 to 15.
double RoundHalfEven(double v, int decimals);

// Parsing of typed and stored numbers: white space around the number is ignored, one leading
// "+" or "-" is allowed, and the whole rest must be digits ("." and digits for doubles).
// Anything else, an empty text or a value out of range gives nullopt.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace zalvoria
