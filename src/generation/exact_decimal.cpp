/*
 * Does signed decimal arithmetic by hand on vectors of base 10^9 limbs, least significant first,
 * with a separate sign and a count of decimal places. Parse builds the limbs digit by digit, the
 * operators bring both sides to a common scale or add the scales, and ToString turns the limbs
 * back into digits and sets the point. The constructor trims leading zero limbs and clears the
 * sign of zero. Comparison rests on both: it takes limb count as size and never meets a negative
 * zero.
 */
#include "generation/exact_decimal.h"

#include <algorithm>
#include <utility>

namespace zalvoria {

namespace {

constexpr std::uint32_t kBase = 1000000000;

using Limbs = std::vector<std::uint32_t>;

void Trim(Limbs& limbs) {
    while (!limbs.empty() && limbs.back() == 0) {
        limbs.pop_back();
    }
}

// An empty vector stays empty, since there is no limb to carry out of; leading zeros in parsed
// text therefore add no limbs. With the single limb 500000000 and factor 10, the product
// 5000000000 leaves 0 in the limb and pushes a carry of 5.
void MultiplySmall(Limbs& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kBase);
        carry = product / kBase;
    }
    if (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry));
    }
}

void AddSmall(Limbs& limbs, std::uint32_t value) {
    std::uint64_t carry = value;
    // The loop runs on the carry, not on the limbs, so adding 0 changes nothing and a carry out of
    // the top limb grows the vector.
    for (std::size_t i = 0; carry != 0; ++i) {
        if (i == limbs.size()) {
            limbs.push_back(0);
        }
        const std::uint64_t sum = std::uint64_t{limbs[i]} + carry;
        limbs[i] = static_cast<std::uint32_t>(sum % kBase);
        carry = sum / kBase;
    }
}

int CompareMagnitudes(const Limbs& a, const Limbs& b) {
    // Sizes can stand for magnitudes only because both sides are trimmed; a leading zero limb
    // would make the smaller number look larger.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

Limbs AddMagnitudes(const Limbs& a, const Limbs& b) {
    // One limb more than the longer side leaves room for the last carry: 999999999 + 1 gives the
    // limbs 0 and 1. Trim drops it when unused.
    Limbs sum(std::max(a.size(), b.size()) + 1, 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.size(); ++i) {
        const std::uint64_t total = carry + (i < a.size() ? a[i] : 0) + (i < b.size() ? b[i] : 0);
        sum[i] = static_cast<std::uint32_t>(total % kBase);
        carry = total / kBase;
    }
    Trim(sum);
    return sum;
}

// a - b for a >= b.
Limbs SubtractMagnitudes(const Limbs& a, const Limbs& b) {
    Limbs difference(a.size(), 0);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Signed 64-bit arithmetic lets the value go below zero, which marks the borrow. For
        // 1000000000 - 1 the low limb is 0 - 1 = -1, becomes 999999999, and the borrow takes the
        // upper limb from 1 to 0. With a < b a last borrow would be lost.
        std::int64_t value = std::int64_t{a[i]} - borrow - (i < b.size() ? b[i] : 0);
        borrow = value < 0 ? 1 : 0;
        if (value < 0) {
            value += kBase;
        }
        difference[i] = static_cast<std::uint32_t>(value);
    }
    Trim(difference);
    return difference;
}

}  // namespace

ExactDecimal::ExactDecimal(bool negative, Limbs magnitude, int scale)
    : negative_(negative), magnitude_(std::move(magnitude)), scale_(scale) {
    Trim(magnitude_);
    if (magnitude_.empty()) {
        negative_ = false;
    }
}

std::optional<ExactDecimal> ExactDecimal::Parse(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Both parts need at least one digit, so "", "-", ".5" and "5." give nullopt, and so does a
    // second point, which lands in the fraction and is no digit.
    if (!allDigits(whole) || (point != std::string_view::npos && !allDigits(fraction))) {
        return std::nullopt;
    }
    Limbs magnitude;
    // Both parts feed one integer and the fraction's length becomes the scale: "-12.50" gives 1250
    // with scale 2.
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            MultiplySmall(magnitude, 10);
            AddSmall(magnitude, static_cast<std::uint32_t>(c - '0'));
        }
    }
    return ExactDecimal(negative, std::move(magnitude), static_cast<int>(fraction.size()));
}

ExactDecimal::Limbs ExactDecimal::MagnitudeAtScale(int scale) const {
    Limbs scaled = magnitude_;
    // Each missing place is one multiplication by 10, so 2.5 (25, scale 1) at scale 3 becomes
    // 2500. A scale below scale_ would return the limbs unchanged and thus mean another value.
    for (int i = scale_; i < scale; ++i) {
        MultiplySmall(scaled, 10);
    }
    return scaled;
}

std::string ExactDecimal::ToString() const {
    std::string digits;
    for (std::size_t i = magnitude_.size(); i-- > 0;) {
        std::string limb = std::to_string(magnitude_[i]);
        // Limbs below the top one need their leading zeros: the limbs 5 and 1 stand for
        // 1000000005, not 15.
        if (i + 1 != magnitude_.size()) {
            limb.insert(0, 9 - limb.size(), '0');
        }
        digits += limb;
    }
    const auto scale = static_cast<std::size_t>(scale_);
    // Pads until one digit stands before the point: 5 with scale 2 becomes "005" and then "0.05".
    // Zero has no digits at all and gets its "0" here.
    if (digits.size() <= scale) {
        digits.insert(0, scale + 1 - digits.size(), '0');
    }
    std::string text = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    if (!fraction.empty()) {
        text += '.' + fraction;
    }
    return (negative_ ? "-" : "") + text;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    const int scale = std::max(a.scale_, b.scale_);
    const Limbs x = a.MagnitudeAtScale(scale);
    const Limbs y = b.MagnitudeAtScale(scale);
    if (a.negative_ == b.negative_) {
        return ExactDecimal(a.negative_, AddMagnitudes(x, y), scale);
    }
    // Opposite signs: the larger magnitude keeps its sign.
    if (CompareMagnitudes(x, y) >= 0) {
        return ExactDecimal(a.negative_, SubtractMagnitudes(x, y), scale);
    }
    return ExactDecimal(b.negative_, SubtractMagnitudes(y, x), scale);
}

ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) {
    // Flipping the sign of b leaves one addition to handle all sign cases; a zero b loses the
    // flipped sign again in the constructor.
    return a + ExactDecimal(!b.negative_, b.magnitude_, b.scale_);
}

ExactDecimal operator*(const ExactDecimal& a, const ExactDecimal& b) {
    Limbs product(a.magnitude_.size() + b.magnitude_.size() + 1, 0);
    for (std::size_t i = 0; i < a.magnitude_.size(); ++i) {
        std::uint64_t carry = 0;
        // The inner loop goes on past b's limbs until the carry is used up. A term is at most
        // about 10^18, which fits 64 bits.
        for (std::size_t j = 0; j < b.magnitude_.size() || carry != 0; ++j) {
            const std::uint64_t term =
                product[i + j] + carry +
                (j < b.magnitude_.size() ? std::uint64_t{a.magnitude_[i]} * b.magnitude_[j] : 0);
            product[i + j] = static_cast<std::uint32_t>(term % kBase);
            carry = term / kBase;
        }
    }
    return ExactDecimal(a.negative_ != b.negative_, std::move(product), a.scale_ + b.scale_);
}

bool operator==(const ExactDecimal& a, const ExactDecimal& b) {
    return (a <=> b) == std::strong_ordering::equal;
}

std::strong_ordering operator<=>(const ExactDecimal& a, const ExactDecimal& b) {
    if (a.negative_ != b.negative_) {
        return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }
    const int scale = std::max(a.scale_, b.scale_);
    int order = CompareMagnitudes(a.MagnitudeAtScale(scale), b.MagnitudeAtScale(scale));
    // Among negatives the larger magnitude is the smaller number: -3 is less than -2.
    if (a.negative_) {
        order = -order;
    }
    return order <=> 0;
}

}  // namespace zalvoria
