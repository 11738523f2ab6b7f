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

// The most questions one set may have: a set is read whole by the game, so a count far past
// the thousand a set ships with is a slip of the author's.
inline constexpr std::int32_t kMostQuestions = 100000;

// Checks that the config's chosen level can make lines the game reads (see below), seeds the
// generator (the config's seed, or a fresh one), runs it with the config's line rules (the
// climb starting from `before`, where the set before this one ended) and joins its lines. Throws
// ConfigError naming the field for a config that cannot make such lines, and GenerationError
// for a run that stops (an exhausted range, a dividend range without exact divisors).
//
// What is checked before the run: at most kMostQuestions questions, the operation belongs to
// the generator (multiply and divide
// to GenerateSetOfQuestion, add and minus to GenerateSetOfQuestionTolak), decimalPlace is 0 to
// 15 (0 to 3 for a decimal addition or subtraction level, whose lines show 3 places at most),
// a difficulty entry and level match gameplayToGenerate and level, operand counts are 2 to
// 5 (exactly 2 for division), the level's range list is not empty, every whole draw has a
// number to give (max above min, and maxType2 above min unless it is the fixed operand), and a
// mixed multiplication level has a whole-number record beside every decimal record a question
// uses.
GeneratedSet GenerateSetText(SetConfig& config, const BlockDigits& before = {});

}  // namespace zalvoria
