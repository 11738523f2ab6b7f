#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// A decimal number of any size held exactly, for checking question answers: sums,
// differences and products never round, unlike doubles. Equal values compare equal whatever
// their trailing zeros (2.50 == 2.5).
class ExactDecimal {
public:
    ExactDecimal() = default;

    // Accepts the question-line number form only: an optional "-", digits, and optionally "."
    // followed by digits.
    static std::optional<ExactDecimal> Parse(std::string_view text);

    bool IsZero() const { return magnitude_.empty(); }
    bool IsNegative() const { return negative_; }

    // Shortest decimal text: no trailing zeros, no point for whole values.
    std::string ToString() const;

    friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
    friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b);
    friend ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b);
    friend bool operator==(const ExactDecimal& a, const ExactDecimal& b);
    friend std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b);

private:
    // Base 10^9 digits of the unscaled value, least significant first, no leading zero limbs
    // (empty for zero).
    using Limbs = std::vector<std::uint32_t>;

    ExactDecimal(bool negative, Limbs magnitude, int scale);

    // The same value with `scale` places (never fewer than it has).
    Limbs MagnitudeAtScale(int scale) const;

    bool negative_ = false;
    Limbs magnitude_;
    // The value is magnitude / 10^scale.
    int scale_ = 0;
};

}  // namespace zalvoria
