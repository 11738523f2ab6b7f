#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zalvoria {

// The game's uniform random generator: xoshiro256** with our own mapping to ranges, so a
// seed gives the same draws with every compiler and standard library (the web build uses
// libc++). Not for secrets.
//
// Rules of the draws:
// - Range(int, int) excludes its upper bound and returns the lower bound when the upper one
//   is not above it.
// - Range(float, float) reaches both bounds; given in the wrong order it still draws
//   between them.
class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    // Restarts the sequence: the same seed always gives the same draws.
    void Seed(std::uint64_t seed);

    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);

    // A seed for runs that are not meant to be repeated (from the system's entropy source).
    static std::uint64_t FreshSeed();

private:
    std::uint64_t Next();

    std::uint64_t state_[4];
};

// `digits` lowercase hex digits from the system's entropy source, never from a seeded
// generator: two runs with the same seed still draw different ones. For ids that must not
// repeat (the install id, an update's id).
std::string SystemRandomHex(std::size_t digits);

}  // namespace zalvoria
