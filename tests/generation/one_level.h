#pragma once

#include <cstdint>
#include <utility>

#include "generation/level_records.h"

namespace zalvoria::testing {

// A level of the given kind whose questions all have `operands` operands; its range records
// are the caller's to add.
template <class Level>
Level LevelOfKind(NumberKind kind, std::int32_t operands) {
    Level level;
    level.isWholeNumber = kind == NumberKind::whole;
    level.isDecimalNumber = kind == NumberKind::decimal;
    level.difficulityBasedOnCurrentTotalExpression = {999};
    level.totalOperand = {operands};
    return level;
}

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
