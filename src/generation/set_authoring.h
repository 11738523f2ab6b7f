#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "generation/set_config.h"

namespace zalvoria {

// A set as the game ships it: the lines joined by line feeds, the first question first and no
// line feed after the last.
struct GeneratedSet {
    std::string text;
    std::size_t lines = 0;
    // totalQuestionToGenerate: a set has fewer lines when its range records end earlier.
    std::int32_t wanted = 0;
};

// Checks that the config's chosen level can make lines the game reads (see below), seeds the
// generator (the config's seed, or a fresh one), runs it and joins its lines. Throws
// ConfigError naming the field for a config that cannot make such lines, and GenerationError
// for a run that stops (an exhausted range, a dividend range without exact divisors).
//
// What is checked before the run: the operation belongs to the generator (multiply and divide
// to GenerateSetOfQuestion, add and minus to GenerateSetOfQuestionTolak), decimalPlace is 0 to
// 15, a difficulty entry and level match gameplayToGenerate and level, operand counts are 2 to
// 5 (exactly 2 for division), and a mixed multiplication level has a whole-number record
// beside every decimal record a question uses.
GeneratedSet GenerateSetText(SetConfig& config);

}  // namespace zalvoria
