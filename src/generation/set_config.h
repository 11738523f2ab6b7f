#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "generation/generate_set_of_question.h"
#include "generation/generate_set_of_question_tolak.h"
#include "generation/line_rules.h"

namespace zalvoria {

// A config that cannot be used; the message names the field (or the flag) and the value.
class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One authored question set: a generator with its fields as the config gives them, and the
// seed that makes the set come out the same every time (none: a fresh one per run), and the
// rules its lines keep beyond the generator's own (none: every drawn line is kept).
struct SetConfig {
    std::variant<GenerateSetOfQuestion, GenerateSetOfQuestionTolak> generator;
    std::optional<std::uint64_t> seed;
    std::optional<LineRules> lineRules;
};

// Reads the JSON config of a set. `generator` names the class ("GenerateSetOfQuestion" or
// "GenerateSetOfQuestionTolak"); every other field has the generator's own name and type, enum
// values by their names ("minus", "hard"), `seed` is a whole number from 0 to 2^64 - 1, and
// `lineRules` holds the LineRules fields by their names. Fields left out keep the defaults; a
// range record needs maxCurrentExpressionCount, min and max, a level needs its `level`. An
// unknown field, a value of the wrong type or out of range, an unknown enum name, nesting
// deeper than a config has, or a file larger than one throws ConfigError.
SetConfig ReadSetConfig(std::string_view jsonText);
SetConfig LoadSetConfig(const std::filesystem::path& file);

// Values given on the command line, which win over the config's.
struct SetOverrides {
    std::optional<std::string> operators;
    std::optional<std::string> gameplay;
    std::optional<std::int32_t> level;
    std::optional<std::int32_t> count;
    std::optional<std::int32_t> decimalPlace;
    std::optional<std::uint64_t> seed;
};

// Throws ConfigError naming the flag for an unknown operation or difficulty name.
void ApplyOverrides(SetConfig& config, const SetOverrides& overrides);

}  // namespace zalvoria
