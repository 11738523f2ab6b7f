// zalvoria-gen's command line: a set written whole, or one line naming what is wrong, exit 1
// and no file (nor a partial one) left behind.
#include "generation/gen_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/release.h"
#include "platform/temp_folder.h"
#include "question_lines.h"
#include "shipped_sets.h"

namespace zalvoria {
namespace {

using nlohmann::json;

// A small whole multiplication set that runs as it is.
json GoodConfig() {
    // Every case starts from this config and changes or overrides one part. Upper bounds are
    // exclusive: with min 2, max 100 and maxType2 10, the first operand runs from 2 to 99 and the
    // later one from 2 to 9. The record's 999 lies far past question 19, so all 20 questions draw
    // from this one record.
    return json::parse(R"({
      "generator": "GenerateSetOfQuestion",
      "operators": "multiply",
      "gameplayToGenerate": "easy",
      "level": 1,
      "totalQuestionToGenerate": 20,
      "seed": 5,
      "gameplayType": [{"gameplay": "easy", "level": [{
        "level": 1,
        "difficulityBasedOnCurrentTotalExpression": [999],
        "totalOperand": [2],
        "isWholeNumber": true,
        "minMaxWholeNumber": [{"maxCurrentExpressionCount": 999, "min": 2, "max": 100,
                               "maxType2": 10}]
      }]}]
    })");
}

// Returns a reference into the caller's config, so edits through it change that config, which must
// outlive the reference. A key that is missing on the way is created by operator[] rather than
// reported, so the names here have to match GoodConfig.
json& FirstLevel(json& config) {
    return config["gameplayType"][0]["level"][0];
}

// What one run left behind: its exit code and the full text of both streams, kept apart so that a
// test can demand that one of them stayed empty.
struct ToolRun {
    int code = 0;
    std::string out;
    std::string err;
};

class GenToolTest : public ::testing::Test {
protected:
    // The name is fixed, so a second call in the same test replaces the earlier config. The stream
    // is a temporary that closes at the end of its statement, so the text is on disk before the
    // path is handed back. Binary mode keeps the bytes exactly as given.
    std::filesystem::path WriteConfig(const std::string& text) {
        const std::filesystem::path file = folder_.path / "set.json";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Runs the tool inside the test process, with string streams in place of the real ones. The
    // arguments begin with the first flag; no program name goes in front.
    ToolRun Gen(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        ToolRun run;
        run.code = RunGenTool(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }

    // Names the file without creating it, so a test that needs an older set there writes one
    // itself.
    std::filesystem::path Target() const { return folder_.path / "set.txt"; }

    // Files in the folder besides the config, the target and what a test put there itself: a
    // half-written set left behind would show here.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        // Looks at the folder's direct entries, subfolders' names included, but does not descend
        // into them.
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path)) {
            const std::string name = entry.path().filename().string();
            // Searching backwards from position 0 can match nowhere but at the start, so this is a
            // prefix test: "own-file.txt" is skipped, while a name such as "set.txt.tmp" would be
            // reported.
            if (name != "set.json" && name != "set.txt" && name.rfind("own-", 0) != 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    // GoogleTest builds a new fixture object for each test, so tests do not share this folder
    // object. Loops within one test do share it and have to reset the files themselves.
    testing::TempFolder folder_;
};

TEST_F(GenToolTest, WritesTheSetWholeWithTheFirstQuestionFirstAndNoLineFeedAfterTheLast) {
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    const ToolRun written = Gen({"--config", config, "--out", Target().string()});
    // Stops here on failure, with the tool's own message, because the rest of the test reads the
    // file that a successful run leaves.
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out, "");
    const std::string text = testing::ReadFile(Target());
    // Has to end the test when the text is empty, since front() and back() need at least one
    // character.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), '\n');
    EXPECT_NE(text.back(), '\n');
    // The pieces are views into text, which must stay alive and unchanged while they are used.
    const std::vector<std::string_view> lines = testing::Split(text, '\n');
    EXPECT_EQ(lines.size(), 20u);
    EXPECT_TRUE(Leftovers().empty());

    // The same seed on standard output gives the same text.
    EXPECT_EQ(Gen({"--config", config}).out, text);
}

TEST_F(GenToolTest, FlagsWinOverTheConfig) {
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    const ToolRun run = Gen({"--config", config, "--count", "5", "--seed", "9"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(testing::Split(run.out, '\n').size(), 5u);
    // The second run keeps --count 5 but falls back to the config's seed 5. With everything else
    // equal, a difference in the text shows that --seed 9 took effect.
    EXPECT_NE(run.out, Gen({"--config", config, "--count", "5"}).out);
}

TEST_F(GenToolTest, SaysSoWhenTheRangeRecordsEndBeforeTheLastQuestion) {
    json config = GoodConfig();
    // Question numbers count from 0 and the limit is inclusive, so a record ending at 9 serves
    // questions 0 to 9. That makes 10 of the 20 asked for.
    FirstLevel(config)["minMaxWholeNumber"][0]["maxCurrentExpressionCount"] = 9;
    const ToolRun run = Gen({"--config", WriteConfig(config.dump()).string()});
    // A set cut short this way still counts as a success: the questions made are delivered and the
    // shortfall is a note on the error stream.
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(testing::Split(run.out, '\n').size(), 10u);
    EXPECT_EQ(run.err,
              "zalvoria-gen: note: 10 of 20 questions made; the range records end before the last "
              "question number\n");
}

// Each bad config gets one line that names the field (or the level, range record and question
// where the run stopped), exit 1, and leaves the target as it was: absent, or untouched.
TEST_F(GenToolTest, ABadConfigGetsOneLineNamingTheFieldAndWritesNothing) {
    struct Case {
        const char* what;
        // Edits a fresh copy of the good config in place. It is null for the case whose text is
        // not JSON, which no edit of a json value could produce.
        std::function<void(json&)> spoil;
        // A part of the expected line, not all of it: the config's path in front of "set.json"
        // depends on the temporary folder.
        const char* message;
    };
    // Each entry breaks one thing and leaves the rest of the config able to pass, because the tool
    // reports a single line and a second mistake could be the one it names. Where a case needs
    // another operation or number kind, the lambda changes those fields too.
    const Case cases[] = {
        {"unknown operation", [](json& c) { c["operators"] = "times"; },
         "set.json: operators: unknown value \"times\"; expected add, minus, multiply or divide"},
        {"unknown difficulty", [](json& c) { c["gameplayType"][0]["gameplay"] = "expert"; },
         "set.json: gameplayType[0].gameplay: unknown value \"expert\"; expected easy, "
         "intermediate or hard"},
        {"unknown field", [](json& c) { FirstLevel(c)["minMaxWholeNumber"][0]["maxTypo"] = 3; },
         "set.json: gameplayType[0].level[0].minMaxWholeNumber[0].maxTypo: unknown field"},
        {"wrong type", [](json& c) { c["decimalPlace"] = "one"; },
         "set.json: decimalPlace: expected a 32-bit whole number, not \"one\""},
        {"missing bound", [](json& c) { FirstLevel(c)["minMaxWholeNumber"][0].erase("max"); },
         "set.json: gameplayType[0].level[0].minMaxWholeNumber[0].max: missing"},
        {"not JSON", nullptr, "set.json: config: not valid JSON: "},
        {"a share of whole lines above one",
         [](json& c) {
             // The nested braces build an object with one key, adding a lineRules section that the
             // good config does not have.
             c["lineRules"] = {{"wholeLineShare", 1.5}};
         },
         "set.json: lineRules.wholeLineShare: expected a share from 0 to 1, not 1.5"},
        {"operation of the other generator", [](json& c) { c["operators"] = "add"; },
         "operators: \"add\" sets are made by GenerateSetOfQuestionTolak, not by "
         "GenerateSetOfQuestion"},
        {"no such level", [](json& c) { c["level"] = 2; },
         "level: no level 2 in the \"easy\" entry of gameplayType"},
        {"empty range list", [](json& c) { FirstLevel(c)["minMaxWholeNumber"] = json::array(); },
         "gameplayType[0].level[0].minMaxWholeNumber: empty; every question of this level is "
         "drawn from it"},
        {"later operands with nothing to draw",
         [](json& c) { FirstLevel(c)["minMaxWholeNumber"][0]["maxType2"] = 2; },
         "gameplayType[0].level[0].minMaxWholeNumber[0].maxType2: must be above min (2), since "
         "later operands are drawn from min up to maxType2 - 1; it is 2"},
        {"three operands for division",
         [](json& c) {
             c["operators"] = "divide";
             // The braces make a one-element list, [3], so the message points at totalOperand[0].
             FirstLevel(c)["totalOperand"] = {3};
         },
         "gameplayType[0].level[0].totalOperand[0]: a division question has 2 operands, not 3"},
        {"a mixed level without its whole-number record",
         [](json& c) {
             json& level = FirstLevel(c);
             // With isWholeNumber off and isDecimalNumber not set, the level is a mixed one. It
             // pairs decimal and whole-number records by position: two decimal records stand
             // against one whole-number record, so index 1 has no partner.
             level["isWholeNumber"] = false;
             level["minMaxDecimalNumber"] = json::parse(
                 R"([{"maxCurrentExpressionCount": 9, "min": 1, "max": 10},
                     {"maxCurrentExpressionCount": 999, "min": 1, "max": 100}])");
             level["minMaxWholeNumber"][0]["maxCurrentExpressionCount"] = 9;
         },
         "gameplayType[0].level[0].minMaxWholeNumber: a mixed level takes its fixed switch from "
         "the record beside each decimal record; minMaxDecimalNumber[1] has none beside it"},
        {"more decimal places than an addition line shows",
         [](json& c) {
             // Addition belongs to the other generator, so both fields change together; changing
             // the operation alone would give the wrong-generator message tested above.
             c["generator"] = "GenerateSetOfQuestionTolak";
             c["operators"] = "add";
             c["decimalPlace"] = 4;
             json& level = FirstLevel(c);
             level["isWholeNumber"] = false;
             level["isDecimalNumber"] = true;
             // The level draws from its decimal records, so the whole-number list is emptied. The
             // expected line must still be about decimalPlace, not about this list.
             level["minMaxWholeNumber"] = json::array();
             level["minMaxDecimalNumber"] =
                 json::parse(R"([{"maxCurrentExpressionCount": 999, "min": 1, "max": 10}])");
         },
         "decimalPlace: a decimal addition or subtraction level writes at most 3 places, so its "
         "operands may have 0 to 3, not 4"},
        {"no question at all", [](json& c) { c["totalQuestionToGenerate"] = 0; },
         "totalQuestionToGenerate: no question made from 0; nothing written"},
        {"a range with too few distinct lines",
         [](json& c) {
             // Both operands can be 2 or 3, which gives four lines: 2 x 2, 2 x 3, 3 x 2 and 3 x 3.
             // They fill questions 0 to 3, so question 4 is the first to find nothing new, and the
             // limit on draws ends the run instead of letting it loop forever.
             FirstLevel(c)["minMaxWholeNumber"][0] =
                 json::parse(R"({"maxCurrentExpressionCount": 999, "min": 2, "max": 4,
                                 "maxType2": 4})");
         },
         "easy level 1, minMaxWholeNumber[0], question 4: no new question line in 100000 "
         "draws; the range holds too few distinct questions for the question numbers that use "
         "it"},
        {"dividends without an exact divisor",
         [](json& c) {
             c["operators"] = "divide";
             // maxType2FixedNumber makes maxType2 itself the divisor, here 2, instead of an upper
             // bound. With max exclusive the dividend can only be 5, and 5 ÷ 2 is not whole, so no
             // draw can succeed.
             FirstLevel(c)["minMaxWholeNumber"][0] = json::parse(
                 R"({"maxCurrentExpressionCount": 999, "min": 5, "max": 6, "maxType2": 2,
                     "maxType2FixedNumber": true})");
         },
         "easy level 1, minMaxWholeNumber[0], question 0: no dividend from 5 to 5 divides "
         "exactly by the divisor 2 (1000 dividends drawn)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json config = GoodConfig();
        // JSON cut off after the first key. It remains the config's text when a case has no spoil
        // function.
        std::string text = "{\"generator\": ";
        if (c.spoil) {
            c.spoil(config);
            text = config.dump();
        }
        const std::string file = WriteConfig(text).string();
        for (const bool targetExisted : {false, true}) {
            SCOPED_TRACE(targetExisted ? "over an older set" : "no set before");
            // The pass over an older set leaves its file in place, so without this the next case
            // would not start with an absent target. Removing a file that is not there is no
            // error.
            std::filesystem::remove(Target());
            if (targetExisted) {
                std::ofstream(Target(), std::ios::binary) << "1 x 1 = 1";
            }
            const ToolRun run = Gen({"--config", file, "--out", Target().string()});
            EXPECT_EQ(run.code, 1);
            EXPECT_EQ(run.err.rfind("zalvoria-gen: ", 0), 0u) << run.err;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            // The first line feed must also be the last character, which means exactly one line.
            // On empty text both sides would be npos and agree, so the prefix check above is what
            // demands that a message exists.
            EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
            EXPECT_EQ(run.out, "");
            // Checks both directions: a failed run neither creates the target nor deletes the one
            // that was there.
            EXPECT_EQ(std::filesystem::exists(Target()), targetExisted);
            if (targetExisted) {
                EXPECT_EQ(testing::ReadFile(Target()), "1 x 1 = 1");
            }
            EXPECT_TRUE(Leftovers().empty());
        }
    }
}

// What the tool must not make or must not touch: numbers and nesting beyond what a config
// holds, more questions than a set may have, a line whose answer the doubles got wrong, and an
// --out that is no regular file. One line each, exit 1, and the set, the file and the link's
// target as they were.
TEST_F(GenToolTest, RefusesWhatItCannotMakeOrWriteSafely) {
    struct Case {
        const char* what;
        // Returns the config's text rather than editing the value, because some cases need text
        // that a json value cannot carry, such as 1e400. When null, the good config is used and
        // the fault lies in the extra arguments.
        std::function<std::string(json&)> spoil;
        // Extra arguments; "{out}" and "{own}" stand for the target and the test's own file.
        std::vector<std::string> args;
        const char* message;
    };
    // The "own-" prefix of these three names keeps Leftovers from counting them.
    const std::filesystem::path own = folder_.path / "own-file.txt";
    const std::filesystem::path link = folder_.path / "own-link.txt";
    const std::filesystem::path subfolder = folder_.path / "own-folder";
    const Case cases[] = {
        {"a number past what a double holds",
         [](json& c) {
             std::string text = c.dump();
             // dump() without an indent writes no spaces, so the eight characters "seed":5 are
             // found as spelled here. The largest double is about 1.8e308, so 1e400 cannot be
             // held.
             return text.replace(text.find("\"seed\":5"), 8, "\"seed\":1e400");
         },
         {},
         "config: a number out of range: "},
        {"nesting 100,000 deep",
         [](json&) { return std::string(100000, '[') + std::string(100000, ']'); },
         {},
         "config: lists and objects nested more than 64 deep; a set's config has 6"},
        {"more questions than a set may have",
         [](json& c) {
             // One thousand million still fits in 32 bits, so it is the ceiling on questions that
             // answers here and not the check of the number's type.
             c["totalQuestionToGenerate"] = 1000000000;
             return c.dump();
         },
         {},
         "totalQuestionToGenerate: at most 100000 questions in one set, not 1000000000"},
        {"a count flag above the ceiling",
         nullptr,
         {"--count", "100001"},
         "totalQuestionToGenerate: at most 100000 questions in one set, not 100001"},
        {"a config that never ends",
         nullptr,
         {"--config", "/dev/zero"},
         "/dev/zero: larger than 1048576 bytes; a set's config has a few thousand"},
        {"an answer past 15 significant digits",
         [](json& c) {
             json& level = FirstLevel(c);
             level["isWholeNumber"] = false;
             level["isDecimalNumber"] = true;
             // Products of operands this large need about 31 digits. The line writes 15
             // significant ones, 319836533416111, and fills up with zeros, while the exact product
             // goes on 3198365334161109469..., so the two differ. The expected line quotes the
             // actual operands drawn, so it depends on the seed and on the order of draws.
             level["minMaxDecimalNumber"] =
                 json::parse(R"([{"maxCurrentExpressionCount": 999, "min": 2e15, "max": 9e15}])");
             return c.dump();
         },
         {},
         "line 1 \"4018878476713980 x 795835294023680 = 3198365334161110000000000000000\" "
         "answer 3198365334161110000000000000000 should be 3198365334161109469538707046400; "
         "nothing written"},
        {"--out through a symbolic link",
         nullptr,
         {"--out", link.string()},
         "is a symbolic link; zalvoria-gen writes and replaces regular files only"},
        {"--out onto a device",
         nullptr,
         {"--out", "/dev/null"},
         "--out: /dev/null is not a regular file; zalvoria-gen writes and replaces regular "
         "files only"},
        {"--out onto a folder",
         nullptr,
         {"--out", subfolder.string()},
         "own-folder is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, which also lets create_symlink succeed, since it
        // fails when the link already exists. The folder itself goes too, and create_directories
        // brings it back along with the subfolder.
        std::filesystem::remove_all(folder_.path);
        std::filesystem::create_directories(subfolder);
        std::ofstream(own, std::ios::binary) << "1 x 1 = 1";
        // The link points at the test's own file, so writing through it would change that file's
        // text and replacing it would leave no link. The checks below look for both.
        std::filesystem::create_symlink(own, link);
        std::ofstream(Target(), std::ios::binary) << "2 x 2 = 4";
        json config = GoodConfig();
        const std::string text = c.spoil ? c.spoil(config) : config.dump();
        std::vector<std::string> args = {"--config", WriteConfig(text).string(), "--out",
                                         Target().string()};
        // The case's arguments come last, and a repeated flag is expected to take its later value:
        // a second --out or --config replaces the usual one given above.
        args.insert(args.end(), c.args.begin(), c.args.end());

        const ToolRun run = Gen(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.rfind("zalvoria-gen: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // Holds for every case, including those whose --out names something else: the earlier
        // --out value must not be written either.
        EXPECT_EQ(testing::ReadFile(Target()), "2 x 2 = 4");
        EXPECT_EQ(testing::ReadFile(own), "1 x 1 = 1");
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_TRUE(std::filesystem::is_directory(subfolder));
        EXPECT_TRUE(Leftovers().empty());
    }
}

// The new set takes the old one's place whole, as a regular file, with nothing left beside it.
TEST_F(GenToolTest, ReplacesAnOlderSetWholeAndLeavesNothingBeside) {
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    std::ofstream(Target(), std::ios::binary) << "2 x 2 = 4";
    const ToolRun run = Gen({"--config", config, "--out", Target().string()});
    ASSERT_EQ(run.code, 0) << run.err;
    // A run without --out gives the reference text, since the same config and seed make the same
    // set.
    EXPECT_EQ(testing::ReadFile(Target()), Gen({"--config", config}).out);
    // symlink_status does not follow links, so a link standing in the target's place would be seen
    // as a link and fail here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(Target())));
    EXPECT_TRUE(Leftovers().empty());
}

// A bad command line ends with 2, a config or set that cannot be made with 1.
TEST_F(GenToolTest, ABadFlagIsNamedAndNothingRuns) {
    struct Case {
        // The complete command line; unlike in the tests above, nothing is added to it.
        std::vector<std::string> args;
        const char* message;
        int code;
    };
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    // An unknown flag gives the same line with or without a value after it, so its name is judged
    // before a value is looked for. A seed of -1 must be refused as text, because read into an
    // unsigned 64-bit number it would wrap to 18446744073709551615, the largest seed allowed.
    const Case cases[] = {
        {{"--config", config, "--gameplay", "expert"},
         "zalvoria-gen: --gameplay: unknown value \"expert\"; expected easy, intermediate or "
         "hard\n",
         2},
        {{"--config", config, "--count", "many"},
         "zalvoria-gen: --count: expected a 32-bit whole number, not \"many\"\n",
         2},
        {{"--config", config, "--seed", "-1"},
         "zalvoria-gen: --seed: expected a whole number from 0 to 18446744073709551615, not "
         "\"-1\"\n",
         2},
        {{"--config", config, "--colour", "red"}, "zalvoria-gen: unknown flag --colour\n", 2},
        {{"--config", config, "--colour"}, "zalvoria-gen: unknown flag --colour\n", 2},
        {{"--config", config, "stray"}, "zalvoria-gen: unexpected argument \"stray\"\n", 2},
        {{"--config"}, "zalvoria-gen: --config: needs a value\n", 2},
        {{"--count", "5"}, "zalvoria-gen: --config: missing; it names the set's JSON config\n", 2},
        {{"--config", config, "--after", config},
         "zalvoria-gen: --after: the config's lineRules do not climb, so no set comes before\n",
         1},
        {{"--config", (folder_.path / "none.json").string()}, "none.json: cannot be read\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = Gen(c.args);
        EXPECT_EQ(run.code, c.code);
        // Searches instead of comparing the whole text, because the unreadable file's message has
        // a temporary path in front of "none.json".
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// --help and --version answer on the standard output beside other flags and make nothing.
TEST_F(GenToolTest, HelpAndVersionAnswerBesideOtherFlags) {
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    // The last entry has no --config and carries an unknown flag after -h, either of which would
    // end a normal run with 2. Help must therefore win before those checks are reported.
    const std::vector<std::string> asks[] = {
        {"--help"}, {"-h"}, {"--config", config, "--help"}, {"--count", "5", "-h", "--bogus"}};
    for (const auto& args : asks) {
        const ToolRun run = Gen(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out.rfind("usage: zalvoria-gen --config FILE", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
    // Config and target are both valid here, so this command line would write a set if --version
    // did not stop it. The check on the target below depends on that.
    const ToolRun version = Gen({"--config", config, "--out", Target().string(), "--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("zalvoria-gen ") + kVersion + "\n");
    EXPECT_FALSE(std::filesystem::exists(Target()));
}

TEST_F(GenToolTest, ATargetThatCannotBeWrittenLeavesNoPartialFile) {
    const std::string config = WriteConfig(GoodConfig().dump()).string();
    // The parent folder does not exist, so the write fails after a good config has been accepted.
    const std::filesystem::path target = folder_.path / "missing" / "set.txt";
    const ToolRun run = Gen({"--config", config, "--out", target.string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.rfind("zalvoria-gen: --out: cannot write " + target.string(), 0), 0u)
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    // The tool must not create the parent folder on its own, and without that folder no partial
    // file can be inside it.
    EXPECT_FALSE(std::filesystem::exists(target.parent_path()));
}

}  // namespace
}  // namespace zalvoria
