#include "generation/gen_tool.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "generation/generation_error.h"
#include "generation/set_authoring.h"
#include "generation/set_config.h"
#include "platform/services/number_text.h"

namespace zalvoria {

namespace {

constexpr const char* kUsage =
    "usage: zalvoria-gen --config FILE [--operators add|minus|multiply|divide]\n"
    "                    [--gameplay easy|intermediate|hard] [--level N] [--count N]\n"
    "                    [--decimal-place N] [--seed N] [--out FILE]\n";

struct Options {
    std::optional<std::string> config;
    std::optional<std::string> out;
    SetOverrides overrides;
};

std::int32_t WholeFlag(const std::string& flag, const std::string& value) {
    if (const std::optional<std::int32_t> number = ParseInt32(value)) {
        return *number;
    }
    throw ConfigError(flag + ": expected a 32-bit whole number, not \"" + value + "\"");
}

std::uint64_t SeedFlag(const std::string& value) {
    std::uint64_t seed = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (value.empty() || result.ec != std::errc{} || result.ptr != value.data() + value.size()) {
        throw ConfigError("--seed: expected a whole number from 0 to 18446744073709551615, not \"" +
                          value + "\"");
    }
    return seed;
}

Options ReadOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (i + 1 >= args.size()) {
            throw ConfigError(flag.rfind("--", 0) == 0 ? flag + ": needs a value"
                                                       : "unexpected argument \"" + flag + "\"");
        }
        const std::string& value = args[++i];
        if (flag == "--config") {
            options.config = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--operators") {
            options.overrides.operators = value;
        } else if (flag == "--gameplay") {
            options.overrides.gameplay = value;
        } else if (flag == "--level") {
            options.overrides.level = WholeFlag(flag, value);
        } else if (flag == "--count") {
            options.overrides.count = WholeFlag(flag, value);
        } else if (flag == "--decimal-place") {
            options.overrides.decimalPlace = WholeFlag(flag, value);
        } else if (flag == "--seed") {
            options.overrides.seed = SeedFlag(value);
        } else {
            throw ConfigError("unknown flag \"" + flag + "\"");
        }
    }
    if (!options.config) {
        throw ConfigError("--config: missing; it names the set's JSON config");
    }
    return options;
}

// Writes beside the target and renames over it, so the target is either the old file or the
// whole new set.
void WriteWhole(const std::filesystem::path& target, const std::string& text) {
    std::filesystem::path partial = target;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw ConfigError("--out: cannot write " + target.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw ConfigError("--out: cannot write " + target.string() + ": " + error.message());
    }
}

}  // namespace

int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    Options options;
    try {
        options = ReadOptions(args);
    } catch (const ConfigError& error) {
        err << "zalvoria-gen: " << error.what() << '\n' << kUsage;
        return 1;
    }
    try {
        SetConfig config = LoadSetConfig(*options.config);
        ApplyOverrides(config, options.overrides);
        const GeneratedSet set = GenerateSetText(config);
        // The game reads an empty text as one empty question; such a set is never written.
        if (set.lines == 0) {
            err << "zalvoria-gen: totalQuestionToGenerate: no question made from " << set.wanted
                << "; nothing written\n";
            return 1;
        }
        if (options.out) {
            WriteWhole(*options.out, set.text);
        } else {
            out << set.text;
        }
        if (set.lines < static_cast<std::size_t>(std::max(set.wanted, 0))) {
            err << "zalvoria-gen: note: " << set.lines << " of " << set.wanted
                << " questions made; the range records end before the last question number\n";
        }
        return 0;
    } catch (const ConfigError& error) {
        err << "zalvoria-gen: " << error.what() << '\n';
    } catch (const GenerationError& error) {
        err << "zalvoria-gen: " << error.what() << '\n';
    }
    return 1;
}

}  // namespace zalvoria
