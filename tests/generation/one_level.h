#pragma once

#include <cstdint>
#include <utility>

namespace zalvoria::testing {

// A generator authored with one easy difficulty entry holding `level` (level number 1),
// seeded, ready for Start().
template <class Generator>
Generator OneLevel(typename Generator::Operators operators, typename Generator::Level level,
                   std::int32_t questions, std::uint64_t seed = 1) {
    Generator generator;
    generator.operators = operators;
    generator.gameplayToGenerate = Generator::Gameplay::easy;
    generator.level = 1;
    level.level = 1;
    generator.gameplayType = {{Generator::Gameplay::easy, {std::move(level)}}};
    generator.totalQuestionToGenerate = questions;
    generator.random.Seed(seed);
    return generator;
}

}  // namespace zalvoria::testing
