// The generator's JSON config reader, and a few questions made from what it accepts. A config
// the tool cannot use must be refused with ConfigError (GenerationError for a run that stops);
// anything else thrown, or a crash, is a fault.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <variant>

#include "fuzz_check.h"
#include "generation/generation_error.h"
#include "generation/set_authoring.h"
#include "generation/set_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    const std::string_view text = fuzz::Text(data, size);
    SetConfig config;
    try {
        config = ReadSetConfig(text);
    } catch (const ConfigError&) {
        return 0;
    }
    // A handful of questions shows whether the accepted fields make lines; a full set would
    // only make each run slower.
    std::visit(
        [](auto& generator) {
            generator.totalQuestionToGenerate = std::min(generator.totalQuestionToGenerate, 3);
        },
        config.generator);
    config.seed = 1;
    try {
        const GeneratedSet set = GenerateSetText(config);
        fuzz::Check(set.lines <= 3, "no more lines than asked for", set.text);
    } catch (const ConfigError&) {
    } catch (const GenerationError&) {
    }
    return 0;
}
