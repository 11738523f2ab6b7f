#include "platform/services/file_write.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/failing_file_calls.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

void Put(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pid of a process that has ended.
pid_t GonePid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// A run killed in the middle of a write leaves "<file>.part-<pid>". The next write of that file
// clears its own leftovers, and the sweep at start clears the folder's; neither touches a part
// file whose writer still runs, nor anything not named as ours, nor a folder.
TEST(WriteWholeFile, PartFilesLeftByAStoppedRunAreClearedAndNothingElse) {
    TempFolder folder;
    const std::string gone = std::to_string(GonePid());
    const std::string running = std::to_string(getppid());
    const fs::path shot = folder.path / "share.png";
    Put(folder.path / ("share.png.part-" + gone), "half a picture");
    Put(folder.path / ("prefs.sqlite.part-" + gone), "half of something else");
    Put(folder.path / ("window.part-" + running), "being written now");
    Put(folder.path / "notes.part-12ab", "not ours");
    Put(folder.path / "share.png.partial", "not ours");
    fs::create_directory(folder.path / ("kept.part-" + gone));
    // A fresh temporary a stopped run left beside a file it was replacing, and names like one.
    Put(folder.path / "add-easy-set1.dat.tmp-0123456789abcdef", "half a list");
    Put(folder.path / "notes.tmp-0123456789ABCDEF", "not ours");
    Put(folder.path / "notes.tmp-0123", "not ours");
    fs::create_symlink(folder.path / "notes.part-12ab", folder.path / "x.tmp-fedcba9876543210");

    std::string error;
    ASSERT_TRUE(WriteWholeFile(shot, "a picture", error)) << error;
    EXPECT_EQ(Read(shot), "a picture");
    EXPECT_FALSE(fs::exists(folder.path / ("share.png.part-" + gone)));
    EXPECT_TRUE(fs::exists(folder.path / ("prefs.sqlite.part-" + gone))) << "another file's";

    std::vector<fs::path> cleared = ClearStaleParts(folder.path);
    std::sort(cleared.begin(), cleared.end());
    EXPECT_EQ(cleared,
              (std::vector<fs::path>{folder.path / "add-easy-set1.dat.tmp-0123456789abcdef",
                                     folder.path / ("prefs.sqlite.part-" + gone)}));
    const std::vector<std::string> kept = {"share.png",         "window.part-" + running,
                                           "notes.part-12ab",   "share.png.partial",
                                           "kept.part-" + gone, "notes.tmp-0123456789ABCDEF",
                                           "notes.tmp-0123",    "x.tmp-fedcba9876543210"};
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder.path / name)) << name;
    }
    EXPECT_TRUE(ClearStaleParts(folder.path / "no such folder").empty());
}

// A disk that refuses the write, the sync or the rename: the old file stays as it was and no
// part file is left.
TEST(WriteWholeFile, AWriteSyncOrRenameThatFailsKeepsTheOldFileAndLeavesNoPart) {
    using Kind = testing::FailingFileCalls::Kind;
    for (const Kind kind : {Kind::write, Kind::sync, Kind::rename}) {
        SCOPED_TRACE(int(kind));
        TempFolder folder;
        const fs::path shot = folder.path / "share.png";
        Put(shot, "the old picture");
        testing::FailingFileCalls calls;
        calls.Fail(kind);
        std::string error;
        EXPECT_FALSE(WriteWholeFile(shot, "a new picture", error));
        EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
        EXPECT_EQ(Read(shot), "the old picture");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
    }
}

}  // namespace
}  // namespace zalvoria
