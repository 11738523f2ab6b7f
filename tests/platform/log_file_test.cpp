/*
 * Checks the log file kept for each run, which lines are meant for the terminal, and the recent
 * lines DebugLog holds in memory. LogFile::Open starts a file for the new run and moves the
 * earlier runs up one number; RunFile turns such a number into a path and gives the newest run
 * when called without one. The tests read the files back from disk, mostly after the LogFile is
 * gone.
 */
#include "platform/services/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/services/debug_log.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// A missing file and an empty one both give an empty string, so absence has to be checked with
// exists.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(LogFile, KeepsTheLastFiveRunsWordForWord) {
    TempFolder folder;
    // Nothing here creates these two levels, so Open has to.
    const auto logs = folder.path / "state" / "zalvoria";
    // Each file is closed at the end of its turn, before the next Open moves it along. Of seven
    // runs 7, 6, 5, 4 and 3 remain, so number 4 is run 3 and number 5 does not exist.
    for (int run = 1; run <= 7; ++run) {
        std::string error;
        auto file = LogFile::Open(logs, error);
        ASSERT_TRUE(file) << error;
        file->Write("run " + std::to_string(run));
        file->Write("additionalTime = 0.5");
    }
    EXPECT_EQ(Contents(LogFile::RunFile(logs)), "run 7\nadditionalTime = 0.5\n");
    EXPECT_EQ(Contents(LogFile::RunFile(logs, 4)), "run 3\nadditionalTime = 0.5\n");
    EXPECT_FALSE(std::filesystem::exists(LogFile::RunFile(logs, 5)));
    // Exactly mode 0700: group and others get no access to the folder.
    EXPECT_EQ(std::filesystem::status(logs).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
}

TEST(LogFile, ARunsFileStopsAtItsLimitAndSaysSo) {
    TempFolder folder;
    std::string error;
    constexpr std::size_t kLimit = 200;
    {
        auto file = LogFile::Open(folder.path, error, kLimit);
        ASSERT_TRUE(file) << error;
        // These lines come to 1290 bytes against a limit of 200. The closing notice counts towards
        // the limit too, so room for it must be held back.
        for (int i = 0; i < 100; ++i) {
            file->Write("in vision " + std::to_string(i));
        }
    }
    const std::string text = Contents(LogFile::RunFile(folder.path));
    EXPECT_LE(text.size(), kLimit);
    EXPECT_TRUE(text.starts_with("in vision 0\nin vision 1\n"));
    EXPECT_NE(text.find("size limit"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(LogFile, AnErrorLineIsOnTheDiskAtOnce) {
    TempFolder folder;
    std::string error;
    auto file = LogFile::Open(folder.path, error);
    ASSERT_TRUE(file) << error;
    file->Write("in vision 3");
    file->Write("error: cannot write the picture");
    // Read while the LogFile is still open, so closing cannot be what wrote the lines. The plain
    // line before the error arrives with it, in order.
    EXPECT_EQ(Contents(LogFile::RunFile(folder.path)),
              "in vision 3\nerror: cannot write the picture\n");
}

TEST(LogFile, TheTerminalShowsOnlyErrorsAndWarnings) {
    EXPECT_TRUE(IsTerminalLine("error: no display"));
    EXPECT_TRUE(IsTerminalLine("warning: cannot write the log"));
    // A line is judged by how it begins, so "Error" further on does not count.
    EXPECT_FALSE(IsTerminalLine("On Error couldn't connect"));
    EXPECT_FALSE(IsTerminalLine("additionalTime = 1.5"));
}

TEST(DebugLog, KeepsItsRecentLinesAndNoMore) {
    DebugLog log;
    int heard = 0;
    log.SetListener([&heard](const std::string&) { ++heard; });
    const int lines = int(DebugLog::kKept) * 5 + 7;
    for (int i = 0; i < lines; ++i) {
        log.Log("line " + std::to_string(i));
    }
    EXPECT_EQ(heard, lines) << "the listener hears every line";
    // The size may lie anywhere from kKept to twice that, which leaves the log free to drop old
    // lines in blocks.
    EXPECT_LE(log.lines().size(), 2 * DebugLog::kKept);
    EXPECT_GE(log.lines().size(), DebugLog::kKept);
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(lines - 1));
    EXPECT_FALSE(log.Contains("line 0\n"));
    EXPECT_FALSE(log.Contains("line 7"));
}

}  // namespace
}  // namespace zalvoria
