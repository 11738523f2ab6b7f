/*
 * Runs the set generator from the command line, from raw arguments to a finished set and an exit
 * status. The arguments are parsed into Options before any file is touched, then the config is
 * loaded, overridden by the flags and turned into the text of a set. That text must pass the line
 * check before it goes to the output stream or the --out file, so the order of generate, check and
 * write matters. Helpers report failure by throwing ConfigError or GenerationError, and RunGenTool
 * alone turns these into messages and a status.
 */
#include "generation/gen_tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <variant>

#include "generation/generation_error.h"
#include "generation/generation_names.h"
#include "generation/line_rules.h"
#include "generation/set_authoring.h"
#include "generation/set_checker.h"
#include "generation/set_config.h"
#include "generation/split_text.h"
#include "platform/services/number_text.h"
#include "platform/services/random.h"
#include "platform/services/release.h"

namespace zalvoria {

namespace {

constexpr const char* kUsage =
    "usage: zalvoria-gen --config FILE [--operators add|minus|multiply|divide]\n"
    "                    [--gameplay easy|intermediate|hard] [--level N] [--count N]\n"
    "                    [--decimal-place N] [--seed N] [--after FILE] [--out FILE]\n"
    "       zalvoria-gen --help | --version\n"
    "A bad command line ends with status 2, a config or set that cannot be made with 1.\n";

constexpr int kUsageError = 2;

// Every flag but --help and --version takes a value.
constexpr std::array<std::string_view, 9> kValueFlags = {
    "--config", "--out",   "--after", "--operators",    "--gameplay",
    "--level",  "--count", "--seed",  "--decimal-place"};

// A shipped set is about 20 kB; the set given with --after is read no further than this.
constexpr std::size_t kLargestSet = 4 << 20;

// What the command line asked for. Once `answer` is set the other fields may be half filled and
// are not used; without it, `config` is sure to hold a value when ReadOptions returns.
struct Options {
    // --help or --version, met before anything wrong: print it and make nothing.
    std::optional<std::string> answer;
    std::optional<std::string> config;
    std::optional<std::string> out;
    std::optional<std::string> after;
    // Kept apart from the config because the flags are read before the config is loaded.
    SetOverrides overrides;
};

std::int32_t WholeFlag(const std::string& flag, const std::string& value) {
    if (const std::optional<std::int32_t> number = ParseInt32(value)) {
        return *number;
    }
    throw ConfigError(flag + ": expected a 32-bit whole number, not \"" + value + "\"");
}

// The seed is unsigned 64-bit, so it has its own reader beside WholeFlag. from_chars takes no sign
// or leading blank for an unsigned number and reports a value past the maximum as an error.
std::uint64_t SeedFlag(const std::string& value) {
    std::uint64_t seed = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), seed);
    // from_chars stops at the first character that is no digit and still reports success, so the
    // end pointer is compared too: "12a" reads 12, stops at the "a" and is refused.
    if (value.empty() || result.ec != std::errc{} || result.ptr != value.data() + value.size()) {
        throw ConfigError("--seed: expected a whole number from 0 to 18446744073709551615, not \"" +
                          value + "\"");
    }
    return seed;
}

// Reads the arguments left to right and throws ConfigError at the first wrong one. A flag given
// twice keeps its last value.
Options ReadOptions(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            options.answer = kUsage;
            return options;
        }
        if (flag == "--version") {
            options.answer = std::string("zalvoria-gen ") + kVersion + "\n";
            return options;
        }
        // The name is checked before the value, so a misspelt flag at the very end is reported as
        // unknown and not as lacking a value.
        if (std::find(kValueFlags.begin(), kValueFlags.end(), flag) == kValueFlags.end()) {
            // rfind with position 0 can match only at the start: "--levl" is called an unknown
            // flag, "set.json" an unexpected argument.
            throw ConfigError(flag.rfind("-", 0) == 0 ? "unknown flag " + flag
                                                      : "unexpected argument \"" + flag + "\"");
        }
        if (i + 1 >= args.size()) {
            throw ConfigError(flag + ": needs a value");
        }
        // The next argument is taken as the value whatever it looks like, and the loop then skips
        // it. So "--level -1" hands "-1" to WholeFlag, and "--out --help" names a file instead of
        // asking for help.
        const std::string& value = args[++i];
        if (flag == "--config") {
            options.config = value;
        } else if (flag == "--out") {
            options.out = value;
        } else if (flag == "--after") {
            options.after = value;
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
        }
    }
    // Checked after the loop, so --config may stand anywhere among the flags and --help or
    // --version work without it.
    if (!options.config) {
        throw ConfigError("--config: missing; it names the set's JSON config");
    }
    return options;
}

std::string ReadBounded(const std::filesystem::path& file, const std::string& flag) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw ConfigError(flag + ": " + file.string() + " is not a readable set file");
    }
    std::ifstream in(file, std::ios::binary);
    // One byte more than the limit is asked for, so a file of exactly kLargestSet bytes still runs
    // into its end and sets eof, while a larger one fills the buffer without reaching it.
    std::string text(kLargestSet + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // No eof means the file was too large, or it could not be opened or read; the number of bytes
    // that arrived tells the two apart for the message.
    if (!in.eof() || in.bad()) {
        throw ConfigError(
            flag + ": " + file.string() +
            (text.size() > kLargestSet ? " is larger than a set" : " cannot be read"));
    }
    return text;
}

// Where the set named by --after ends, for the climb of the set being made.
BlockDigits EndOfSetBefore(const std::filesystem::path& file, const SetConfig& config) {
    // Tested before the file is opened: without a climb there is nothing for the earlier set's end
    // to feed, so --after is refused instead of being ignored.
    if (!config.lineRules || !config.lineRules->climb) {
        throw ConfigError("--after: the config's lineRules do not climb, so no set comes before");
    }
    const std::string text = ReadBounded(file, "--after");
    if (text.empty()) {
        throw ConfigError("--after: " + file.string() + " holds no question");
    }
    return LastBlockDigits(SplitText(text, '\n'));
}

std::string OperationOf(const SetConfig& config) {
    // The lambda is instantiated for each generator type the variant can hold, so a type added
    // there needs an `operators` member that EnumName can look up in kOperatorsNames.
    return std::visit(
        [](const auto& generator) {
            return std::string(EnumName(generator.operators, kOperatorsNames));
        },
        config.generator);
}

// Every line worked again in exact decimals: the doubles behind the generator's numbers lose
// digits past 15 significant ones, and such a line must not reach a child.
void CheckEveryLine(const std::string& text, const std::string& operation) {
    // These are views into `text`, which must stay unchanged until the loop ends. The first faulty
    // line ends the check, and the number reported counts from 1.
    const std::vector<std::string_view> lines = SplitText(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const std::optional<std::string> problem =
                CheckQuestionLine(lines[i], operation, true)) {
            throw GenerationError("line " + std::to_string(i + 1) + " \"" + std::string(lines[i]) +
                                  "\" " + *problem + "; nothing written");
        }
    }
}

[[noreturn]] void CannotWrite(const std::filesystem::path& target, const std::string& why) {
    throw ConfigError("--out: cannot write " + target.string() + (why.empty() ? "" : ": " + why));
}

// Writes beside the target into a new file of its own, flushes it to the disk and renames it
// over the target, so the target is either the old file or the whole new set. Only a regular
// file is replaced: a symbolic link, a device or a folder at the target is left alone.
void WriteWhole(const std::filesystem::path& target, const std::string& text) {
    std::error_code error;
    // symlink_status looks at the link itself and does not follow it, which is what lets a link be
    // told from a regular file. A target that does not exist yet passes the test below.
    const std::filesystem::file_status status = std::filesystem::symlink_status(target, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw ConfigError("--out: " + target.string() +
                          (std::filesystem::is_symlink(status) ? " is a symbolic link"
                                                               : " is not a regular file") +
                          "; zalvoria-gen writes and replaces regular files only");
    }
    // A bare name such as "set.txt" has an empty parent path, so the current folder stands in. The
    // new file must share the target's folder, because a rename cannot cross file systems.
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // O_EXCL with O_NOFOLLOW: a file (or link) already at the chosen name is never written
    // through; another name is tried.
    std::filesystem::path partial;
    int fd = -1;
    // Only a name already taken (EEXIST) leads to another try, with a fresh suffix; any other
    // error, such as a missing folder, would be the same for each name and ends at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        // Sixteen hex digits for the 64-bit value and the closing null.
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%016llx",
                      static_cast<unsigned long long>(Random::FreshSeed()));
        partial = folder / ("." + target.filename().string() + "." + suffix + ".partial");
        fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            CannotWrite(target, "");
        }
    }
    if (fd < 0) {
        CannotWrite(target, "no free name for the new file beside it");
    }
    // Gives up on the new file: closes and deletes it, then throws through CannotWrite, so it does
    // not return to the caller. The reason comes in as a string made beforehand, since close and
    // remove may change errno.
    const auto failed = [&](const std::string& why) {
        ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        CannotWrite(target, why);
    };
    for (std::size_t written = 0; written < text.size();) {
        // write may take fewer bytes than offered. Of 20000 bytes a first call may take 8192; the
        // next then starts at offset 8192 with 11808 left.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal interrupted the call before it wrote anything, so the same piece is offered
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed(std::strerror(errno));
        }
        written += static_cast<std::size_t>(n);
    }
    // The data must be on the disk before the rename; otherwise a power cut could leave the
    // target's name on a file whose contents never arrived.
    if (::fsync(fd) != 0) {
        failed(std::strerror(errno));
    }
    // Some file systems report a write error only on closing, so this result counts too. `failed`
    // is not used here because it would close the descriptor a second time.
    if (::close(fd) != 0) {
        fd = -1;
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        CannotWrite(target, std::strerror(errno));
    }
    // On POSIX the rename replaces an existing target in one step, so a reader sees either the old
    // set or the new one.
    std::filesystem::rename(partial, target, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        CannotWrite(target, error.message());
    }
    // The rename itself reaches the disk with the folder.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Done where possible: the target already holds the whole new set, so trouble with the folder
    // does not fail the run.
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

}  // namespace

// Works in two stages with their own statuses: errors while reading the arguments also print the
// usage and give 2, while errors in the later work fall out of the catch blocks to the final 1.
int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options options;
    try {
        options = ReadOptions(args);
    } catch (const ConfigError& error) {
        err << "zalvoria-gen: " << error.what() << '\n' << kUsage;
        return kUsageError;
    }
    if (options.answer) {
        out << *options.answer;
        return 0;
    }
    try {
        // Not const, because the flags are laid over it next; everything after that sees only the
        // merged config.
        SetConfig config = LoadSetConfig(*options.config);
        try {
            ApplyOverrides(config, options.overrides);
        } catch (const ConfigError& error) {
            // Only a flag's value can be wrong here: the config itself was read without fault.
            err << "zalvoria-gen: " << error.what() << '\n';
            return kUsageError;
        }
        // Needs the merged config, as EndOfSetBefore reads its line rules. Without --after, a
        // default BlockDigits goes to the generator.
        const BlockDigits before =
            options.after ? EndOfSetBefore(*options.after, config) : BlockDigits{};
        const GeneratedSet set = GenerateSetText(config, before);
        // The game reads an empty text as one empty question; such a set is never written.
        if (set.lines == 0) {
            err << "zalvoria-gen: totalQuestionToGenerate: no question made from " << set.wanted
                << "; nothing written\n";
            return 1;
        }
        // Runs ahead of both ways out, so a wrong line also keeps the output stream empty. The
        // operation is taken from the merged config and so follows --operators.
        CheckEveryLine(set.text, OperationOf(config));
        if (options.out) {
            WriteWhole(*options.out, set.text);
        } else {
            out << set.text;
        }
        // A short set is still a success: with 640 lines made of 1000 wanted, the 640 are
        // delivered, the note goes to `err` and the status is 0. The max keeps a negative `wanted`
        // from turning into a huge unsigned number.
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
