/*
 * Turns the JSON text of a set's config into a generator with its settings, seed and line rules,
 * and stops with a ConfigError naming the field at the first thing it cannot accept. The file's
 * text is read up to a size limit, its nesting is measured, and the JSON library then parses it
 * into a tree. The root's "generator" text picks which of two generator classes is filled, and
 * templates walk the tree for either one. The readers pass a path such as
 * "gameplayType[0].level[2]" down with each value, so a message can point at its place.
 * Command-line overrides come last, on a config already read, and their names go through the same
 * enumeration reader.
 */
#include "generation/set_config.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "generation/generation_names.h"

namespace zalvoria {

namespace {

using nlohmann::json;

// A config nests its records 6 deep; the JSON reader and its messages go deeper on the stack
// for every level, so far deeper texts are refused before they are read.
constexpr std::size_t kDeepestNesting = 64;
// 1048576 bytes. LoadSetConfig enforces it; a text handed straight to ReadSetConfig is held only
// to the nesting limit.
constexpr std::size_t kLargestConfig = 1 << 20;

// The deepest nesting of lists and objects, outside texts.
std::size_t NestingDepth(std::string_view text) {
    // One pass over the characters that neither recurses nor allocates, so it can measure a text
    // the parser must not see yet. {"a": [1, [2]]} gives 3 and {"a": "[["} gives 1.
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inText = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the text and brackets
                // after it are still taken as part of it.
                ++i;
            } else if (c == '"') {
                inText = false;
            }
        } else if (c == '"') {
            inText = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count round to a huge number; the parser then reports the malformed text.
            --depth;
        }
    }
    return deepest;
}

// The root's path is empty, so its fields are named without a leading dot: "seed", but
// "lineRules.climb" one step down.
std::string Field(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// The value as the config shows it, cut short for a message.
std::string Shown(const json& value) {
    std::string text = value.dump();
    // 37 characters and the three dots make exactly 40, so a shown value is never longer than
    // that, even when a whole list stands where a number belongs.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

// Every refusal of a field goes through here. Being noreturn, it lets the readers that return a
// value end with a call to it and no return after it.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw ConfigError(path + ": " + problem);
}

void ExpectObject(const json& value, const std::string& path) {
    if (!value.is_object()) {
        // Only the root has an empty path, and a message needs some name for it.
        Fail(path.empty() ? "config" : path, "expected an object, not " + Shown(value));
    }
}

// Refuses a field that is not in the known list. Without this a misspelt optional field would pass
// unnoticed and leave its default in force. A new field therefore has to be added to the list as
// well as read.
void CheckFields(const json& object, const std::string& path,
                 std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const std::string_view name : known) {
            found = found || name == key;
        }
        if (!found) {
            Fail(Field(path, key), "unknown field");
        }
    }
}

std::int32_t ReadInt32(const json& value, const std::string& path) {
    if (value.is_number_integer()) {
        // The library stores whole numbers without a minus sign as unsigned. They are compared as
        // such, since a value past the signed 64-bit range would turn negative if fetched as
        // signed. 2147483647 passes; 2147483648 falls through to the failure below, as does 3.0,
        // which is stored as a float.
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
                return static_cast<std::int32_t>(v);
            }
        } else {
            const auto v = value.get<std::int64_t>();
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                return static_cast<std::int32_t>(v);
            }
        }
    }
    Fail(path, "expected a 32-bit whole number, not " + Shown(value));
}

// Takes whole numbers too, so a decimal record may say 2 for 2.0.
float ReadFloat(const json& value, const std::string& path) {
    if (value.is_number()) {
        const auto v = value.get<double>();
        // Checked while still a double, because converting a value outside the float range is
        // undefined behaviour. 1e39 is refused here.
        if (v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()) {
            return static_cast<float>(v);
        }
    }
    Fail(path, "expected a number, not " + Shown(value));
}

bool ReadBool(const json& value, const std::string& path) {
    if (!value.is_boolean()) {
        Fail(path, "expected true or false, not " + Shown(value));
    }
    return value.get<bool>();
}

std::string ReadString(const json& value, const std::string& path) {
    if (!value.is_string()) {
        Fail(path, "expected a text, not " + Shown(value));
    }
    return value.get<std::string>();
}

template <class Enum, std::size_t N>
Enum ReadEnum(const json& value, const std::string& path,
              const std::array<std::string_view, N>& names) {
    const std::string name = ReadString(value, path);
    if (const std::optional<Enum> member = EnumFromName<Enum>(name, names)) {
        return *member;
    }
    // Joins the names for the message: with three of them the separators are nothing, ", " and "
    // or ", which gives "easy, intermediate or hard".
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
        expected += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    }
    Fail(path, "unknown value \"" + name + "\"; expected " + expected);
}

// The unnamed pointer only selects the overload and is never read through. It lets ReadRange ask
// for the type of a record's own bounds without naming int or float.
std::int32_t ReadNumber(const json& value, const std::string& path, std::int32_t*) {
    return ReadInt32(value, path);
}
float ReadNumber(const json& value, const std::string& path, float*) {
    return ReadFloat(value, path);
}

// Reads the items in order and stops at the first bad one, whose path ends in its index from 0. An
// empty list is accepted here.
template <class Item, class ReadItem>
std::vector<Item> ReadList(const json& value, const std::string& path, ReadItem readItem) {
    if (!value.is_array()) {
        Fail(path, "expected a list, not " + Shown(value));
    }
    std::vector<Item> items;
    for (std::size_t i = 0; i < value.size(); ++i) {
        items.push_back(readItem(value[i], Element(path, i)));
    }
    return items;
}

// The result refers into the given object, so it is good only while that object lives.
const json& Required(const json& object, std::string_view key, const std::string& path) {
    const auto it = object.find(key);
    if (it == object.end()) {
        Fail(Field(path, key), "missing");
    }
    return *it;
}

// Runs read(value, path) for a field that the config gives.
template <class Read>
void Optional(const json& object, std::string_view key, const std::string& path, Read read) {
    // A field that is present but null counts as given: it reaches its reader, which refuses null
    // like any other wrong type. Leaving the field out is the only way to keep the default.
    const auto it = object.find(key);
    if (it != object.end()) {
        read(*it, Field(path, key));
    }
}

// Whole and decimal records of both generators; only the multiplication and division ones
// have a second bound.
template <class Range>
Range ReadRange(const json& value, const std::string& path) {
    ExpectObject(value, path);
    // Found from the record type at compile time. The branches that touch the second bound must
    // stay under if constexpr, or the template would not compile for the records without one.
    constexpr bool hasSecondBound = requires(Range r) {
        r.maxType2;
    };
    if constexpr (hasSecondBound) {
        // The allowed fields follow the record type, so "maxType2" in an addition or subtraction
        // config is refused as unknown instead of being ignored.
        CheckFields(value, path,
                    {"maxCurrentExpressionCount", "min", "max", "maxType2", "maxType2FixedNumber"});
    } else {
        CheckFields(value, path, {"maxCurrentExpressionCount", "min", "max"});
    }
    using Number = decltype(Range{}.min);
    // The three common fields are required; the second bound and its flag keep the record's
    // defaults when left out. Whether max lies above min is not looked at here.
    Range range;
    range.maxCurrentExpressionCount = ReadInt32(Required(value, "maxCurrentExpressionCount", path),
                                                Field(path, "maxCurrentExpressionCount"));
    range.min =
        ReadNumber(Required(value, "min", path), Field(path, "min"), static_cast<Number*>(nullptr));
    range.max =
        ReadNumber(Required(value, "max", path), Field(path, "max"), static_cast<Number*>(nullptr));
    if constexpr (hasSecondBound) {
        Optional(value, "maxType2", path, [&](const json& v, const std::string& p) {
            range.maxType2 = ReadNumber(v, p, static_cast<Number*>(nullptr));
        });
        Optional(value, "maxType2FixedNumber", path, [&](const json& v, const std::string& p) {
            range.maxType2FixedNumber = ReadBool(v, p);
        });
    }
    return range;
}

template <class Generator>
typename Generator::Level ReadLevel(const json& value, const std::string& path) {
    using Level = typename Generator::Level;
    ExpectObject(value, path);
    CheckFields(value, path,
                {"level", "difficulityBasedOnCurrentTotalExpression", "totalOperand",
                 "isWholeNumber", "isDecimalNumber", "minMaxWholeNumber", "minMaxDecimalNumber"});
    // Only the level number is required. A level that gives neither isWholeNumber nor
    // isDecimalNumber keeps both false and so is of the mixed kind. The two operand schedule lists
    // are read independently, with no comparison of their lengths.
    Level level;
    level.level = ReadInt32(Required(value, "level", path), Field(path, "level"));
    const auto readInts = [](const json& v, const std::string& p) {
        return ReadList<std::int32_t>(v, p, ReadInt32);
    };
    Optional(value, "difficulityBasedOnCurrentTotalExpression", path,
             [&](const json& v, const std::string& p) {
                 level.difficulityBasedOnCurrentTotalExpression = readInts(v, p);
             });
    Optional(value, "totalOperand", path,
             [&](const json& v, const std::string& p) { level.totalOperand = readInts(v, p); });
    Optional(value, "isWholeNumber", path,
             [&](const json& v, const std::string& p) { level.isWholeNumber = ReadBool(v, p); });
    Optional(value, "isDecimalNumber", path,
             [&](const json& v, const std::string& p) { level.isDecimalNumber = ReadBool(v, p); });
    Optional(value, "minMaxWholeNumber", path, [&](const json& v, const std::string& p) {
        using Range = typename Generator::MinMaxWholeNumber;
        level.minMaxWholeNumber = ReadList<Range>(v, p, ReadRange<Range>);
    });
    Optional(value, "minMaxDecimalNumber", path, [&](const json& v, const std::string& p) {
        using Range = typename Generator::MinMaxDecimalNumber;
        level.minMaxDecimalNumber = ReadList<Range>(v, p, ReadRange<Range>);
    });
    return level;
}

template <class Generator>
typename Generator::GameplayType ReadGameplayType(const json& value, const std::string& path) {
    using Gameplay = typename Generator::Gameplay;
    ExpectObject(value, path);
    CheckFields(value, path, {"gameplay", "level"});
    typename Generator::GameplayType entry;
    entry.gameplay = ReadEnum<Gameplay>(Required(value, "gameplay", path), Field(path, "gameplay"),
                                        kGameplayNames);
    // An entry without this list is accepted and has no levels, so looking up a level in it finds
    // nothing.
    Optional(value, "level", path, [&](const json& v, const std::string& p) {
        entry.level = ReadList<typename Generator::Level>(v, p, ReadLevel<Generator>);
    });
    return entry;
}

template <class Generator>
Generator ReadGenerator(const json& root) {
    using Operators = typename Generator::Operators;
    using Gameplay = typename Generator::Gameplay;
    const std::string top;
    // "generator", "seed" and "lineRules" are read by ReadSetConfig, but must be listed here,
    // since this is the one check of the root's field names.
    CheckFields(root, top,
                {"title", "generator", "seed", "lineRules", "textAssetQuestion",
                 "totalQuestionToGenerate", "totalOperand", "operators", "decimalPlace",
                 "gameplayToGenerate", "level", "gameplayType"});
    // Starts from the generator's own defaults; each field the config gives replaces one of them.
    Generator generator;
    // What the game shows under the set's number; the generator has no use for it.
    Optional(root, "title", top,
             [](const json& v, const std::string& p) { (void)ReadString(v, p); });
    Optional(root, "textAssetQuestion", top, [&](const json& v, const std::string& p) {
        generator.textAssetQuestion = ReadString(v, p);
    });
    Optional(root, "totalQuestionToGenerate", top, [&](const json& v, const std::string& p) {
        generator.totalQuestionToGenerate = ReadInt32(v, p);
    });
    Optional(root, "totalOperand", top, [&](const json& v, const std::string& p) {
        generator.totalOperand = ReadInt32(v, p);
    });
    Optional(root, "operators", top, [&](const json& v, const std::string& p) {
        generator.operators = ReadEnum<Operators>(v, p, kOperatorsNames);
    });
    Optional(root, "decimalPlace", top, [&](const json& v, const std::string& p) {
        generator.decimalPlace = ReadInt32(v, p);
    });
    Optional(root, "gameplayToGenerate", top, [&](const json& v, const std::string& p) {
        generator.gameplayToGenerate = ReadEnum<Gameplay>(v, p, kGameplayNames);
    });
    Optional(root, "level", top,
             [&](const json& v, const std::string& p) { generator.level = ReadInt32(v, p); });
    Optional(root, "gameplayType", top, [&](const json& v, const std::string& p) {
        generator.gameplayType =
            ReadList<typename Generator::GameplayType>(v, p, ReadGameplayType<Generator>);
    });
    return generator;
}

LineRules ReadLineRules(const json& value, const std::string& path) {
    ExpectObject(value, path);
    CheckFields(value, path,
                {"repeatGap", "allowOnes", "wholeLineShare", "shortQuotients", "climb"});
    LineRules rules;
    Optional(value, "repeatGap", path, [&](const json& v, const std::string& p) {
        const std::int32_t gap = ReadInt32(v, p);
        // Tested before the cast: -1 as a size_t would become an enormous gap.
        if (gap < 0) {
            Fail(p, "expected a count of 0 or more, not " + Shown(v));
        }
        rules.repeatGap = static_cast<std::size_t>(gap);
    });
    Optional(value, "allowOnes", path,
             [&](const json& v, const std::string& p) { rules.allowOnes = ReadBool(v, p); });
    Optional(value, "wholeLineShare", path, [&](const json& v, const std::string& p) {
        const float share = ReadFloat(v, p);
        if (!(share >= 0.0f && share <= 1.0f)) {
            Fail(p, "expected a share from 0 to 1, not " + Shown(v));
        }
        // Takes the double again instead of the float used for the check, because LineRuleCheck
        // multiplies the share by a question count. At 0.7 and ten questions the double gives 7
        // and allows a seventh whole line; the float, slightly below 0.7, would drop it.
        rules.wholeLineShare = v.get<double>();
    });
    Optional(value, "shortQuotients", path,
             [&](const json& v, const std::string& p) { rules.shortQuotients = ReadBool(v, p); });
    Optional(value, "climb", path,
             [&](const json& v, const std::string& p) { rules.climb = ReadBool(v, p); });
    return rules;
}

// Covers the full unsigned 64-bit range, which ReadInt32 could not. A larger number is parsed by
// the library as a float and so is refused, as are negative numbers and 5.0.
std::uint64_t ReadSeed(const json& value, const std::string& path) {
    if (value.is_number_unsigned() ||
        (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
        return value.get<std::uint64_t>();
    }
    Fail(path, "expected a whole number from 0 to 18446744073709551615, not " + Shown(value));
}

template <class Enum, std::size_t N>
Enum OverrideEnum(const std::string& name, std::string_view flag,
                  const std::array<std::string_view, N>& names) {
    // Wraps the name as a JSON text, without parsing it, so that ReadEnum does the lookup and
    // words the message. The flag stands in the path's place: "--gameplay: unknown value ...".
    return ReadEnum<Enum>(json(name), std::string(flag), names);
}

}  // namespace

SetConfig ReadSetConfig(std::string_view jsonText) {
    // Must come before the parse, as its purpose is to keep overly deep texts away from the
    // parser.
    if (NestingDepth(jsonText) > kDeepestNesting) {
        throw ConfigError("config: lists and objects nested more than " +
                          std::to_string(kDeepestNesting) + " deep; a set's config has 6");
    }
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& error) {
        throw ConfigError(std::string("config: not valid JSON: ") + error.what());
    } catch (const json::exception& error) {
        // A number too large for a double, such as 1e400.
        throw ConfigError(std::string("config: a number out of range: ") + error.what());
    }
    ExpectObject(root, "");
    // Read before the rest, since the name decides which generator type, and with it which records
    // and allowed fields, the whole tree is read as.
    const std::string generatorName = ReadString(Required(root, "generator", ""), "generator");
    SetConfig config;
    if (generatorName == "GenerateSetOfQuestion") {
        config.generator = ReadGenerator<GenerateSetOfQuestion>(root);
    } else if (generatorName == "GenerateSetOfQuestionTolak") {
        config.generator = ReadGenerator<GenerateSetOfQuestionTolak>(root);
    } else {
        Fail("generator", "unknown value \"" + generatorName +
                              "\"; expected GenerateSetOfQuestion or GenerateSetOfQuestionTolak");
    }
    // When left out, the seed stays unset and GenerateSetText takes a fresh one.
    Optional(root, "seed", "",
             [&](const json& v, const std::string& p) { config.seed = ReadSeed(v, p); });
    Optional(root, "lineRules", "",
             [&](const json& v, const std::string& p) { config.lineRules = ReadLineRules(v, p); });
    return config;
}

SetConfig LoadSetConfig(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ConfigError(file.string() + ": cannot be read");
    }
    // Read at most one byte past the limit, so that /dev/zero or a pipe is not read for ever.
    std::string text(kLargestConfig + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read with the stream's eof and fail bits set, which
    // is the normal case. The byte count gives the real length, and only bad() below means a real
    // read error.
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The extra byte tells a file of exactly the limit, which is accepted, from a longer one, of
    // which just the first 1048577 bytes were read.
    if (text.size() > kLargestConfig) {
        throw ConfigError(file.string() + ": larger than " + std::to_string(kLargestConfig) +
                          " bytes; a set's config has a few thousand");
    }
    if (in.bad()) {
        throw ConfigError(file.string() + ": cannot be read");
    }
    try {
        return ReadSetConfig(text);
    } catch (const ConfigError& error) {
        // Puts the file in front of the field's path, giving messages of the form "file:
        // gameplayType[0].gameplay: missing".
        throw ConfigError(file.string() + ": " + error.what());
    }
}

// Changes only what the overrides give. An unknown operator or gameplay name throws part way,
// after the seed and any earlier override have been applied, so the config should not be used
// after a ConfigError from here.
void ApplyOverrides(SetConfig& config, const SetOverrides& overrides) {
    if (overrides.seed) {
        config.seed = overrides.seed;
    }
    // The same body is compiled for both generator classes. Their enumerations are separate types,
    // so each name is looked up as the enumeration of the generator held.
    std::visit(
        [&](auto& generator) {
            using Generator = std::decay_t<decltype(generator)>;
            if (overrides.operators) {
                generator.operators = OverrideEnum<typename Generator::Operators>(
                    *overrides.operators, "--operators", kOperatorsNames);
            }
            if (overrides.gameplay) {
                generator.gameplayToGenerate = OverrideEnum<typename Generator::Gameplay>(
                    *overrides.gameplay, "--gameplay", kGameplayNames);
            }
            if (overrides.level) {
                // This number and the two below are stored as given; GenerateSetText checks them
                // against the generator's levels and limits before it runs.
                generator.level = *overrides.level;
            }
            if (overrides.count) {
                generator.totalQuestionToGenerate = *overrides.count;
            }
            if (overrides.decimalPlace) {
                generator.decimalPlace = *overrides.decimalPlace;
            }
        },
        config.generator);
}

}  // namespace zalvoria
