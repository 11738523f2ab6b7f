#include "platform/services/random.h"

#include <algorithm>
#include <random>

namespace zalvoria {

namespace {

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Spreads one 64-bit seed over the four words of state; never gives the all-zero state.
std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// 2^24 - 1: the float draw picks one of 2^24 evenly spaced points from 0 to 1, both ends
// included, which is the whole precision of a float's significand.
constexpr std::uint32_t kUnitSteps = (1u << 24) - 1;

}  // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The span fits 32 bits even for the widest int range; computed in 64 bits so it cannot
    // overflow.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift with rejection of the short end (Lemire): unbiased, and one draw
    // nearly always suffices.
    const std::uint64_t threshold = (std::uint64_t{1} << 32) % span;
    std::uint64_t product = 0;
    do {
        product = (Next() >> 32) * span;
    } while ((product & 0xFFFFFFFFull) < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const std::uint32_t step = static_cast<std::uint32_t>(Next() >> 40);
    // Worked in double, one operation per statement, so no compiler may fuse them
    // differently on another platform.
    const double unit = static_cast<double>(step) / kUnitSteps;
    const double width = static_cast<double>(maxInclusive) - minInclusive;
    const double offset = width * unit;
    const float value = static_cast<float>(minInclusive + offset);
    // Rounding to float may step just past a bound; keep the draw between them.
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(value, low, high);
}

std::uint64_t Random::FreshSeed() {
    std::random_device device;
    const std::uint64_t high = device();
    const std::uint64_t low = device();
    return (high << 32) ^ low;
}

std::string SystemRandomHex(std::size_t digits) {
    // Each draw must give 32 full bits.
    static_assert(std::random_device::min() == 0 && std::random_device::max() == 0xffffffffu);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device entropy;
    std::string hex;
    hex.reserve(digits + 8);
    while (hex.size() < digits) {
        std::uint32_t bits = entropy();
        for (int i = 0; i < 8; ++i, bits >>= 4) {
            hex.push_back(kDigits[bits & 0xf]);
        }
    }
    hex.resize(digits);
    return hex;
}

}  // namespace zalvoria
