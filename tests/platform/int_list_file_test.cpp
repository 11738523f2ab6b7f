/*
 * Pins the bytes of a stored integer list and what reading and writing do when something goes
 * wrong. Lists go out through WriteIntList and come back through ReadIntList as a status, the
 * values and a problem text. EncodeIntList gives the bytes in memory, which the tests damage one
 * field at a time and put on disk with WriteFile. Each test works in its own TempFolder, so
 * looking through the folder shows what a write left behind. Failing writes are staged with a
 * missing or read-only folder, or with FailingFileCalls, which is set up after the old list is
 * written.
 */
#include "platform/storage/int_list_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/failing_file_calls.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held, so one path can serve many cases without a longer earlier one
// showing through.
void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(IntListFile, ListsComeBackAsTheyWereWritten) {
    std::vector<std::int32_t> thousand;
    // Descending, so a writer or reader that sorted the entries would fail the comparison.
    for (int i = 999; i >= 0; --i) {
        thousand.push_back(i);
    }
    // The smallest value is spelled as a subtraction because 2147483648 on its own does not fit an
    // int.
    const std::vector<std::vector<std::int32_t>> lists = {
        {}, {7}, {5, 2}, {0, -1, 2147483647, -2147483647 - 1}, thousand};
    TempFolder folder;
    const auto file = folder.path / "set.dat";
    // All lists share one path, so each write after the first replaces an existing file.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.size());
        std::string error;
        ASSERT_TRUE(WriteIntList(file, list, error)) << error;
        const IntListRead read = ReadIntList(file);
        EXPECT_EQ(read.status, IntListRead::Status::ok) << read.problem;
        EXPECT_EQ(read.values, list);
        // Magic, version, count and CRC take four bytes each, and each entry adds four: the list
        // of a thousand makes 4016 bytes.
        EXPECT_EQ(std::filesystem::file_size(file), 16 + 4 * list.size());
        for (const auto& entry : std::filesystem::directory_iterator(folder.path)) {
            EXPECT_EQ(entry.path().filename().string().find("set.dat.tmp"), std::string::npos)
                << "a temporary was left: " << entry.path();
        }
    }
}

TEST(IntListFile, TheBytesAreFixed) {
    // The layout is on players' disks: magic, version 1, count, entries, then the CRC-32 that
    // zlib's crc32 gives for the bytes before it.
    struct Case {
        std::vector<std::int32_t> list;
        std::string bytes;
    };
    // The lengths 16 and 24 are given because the bytes hold NULs, at which a plain literal would
    // end. Numbers are stored low byte first: a count of 2 is 02 00 00 00 and the entry -2 is fe
    // ff ff ff.
    const Case cases[] = {
        {{}, std::string("ZVIL\x01\0\0\0\0\0\0\0\x82\xbf\x31\xab", 16)},
        {{1, -2},
         std::string("ZVIL\x01\0\0\0\x02\0\0\0\x01\0\0\0\xfe\xff\xff\xff\x8f\xc1\x46\x2c", 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.size());
        EXPECT_EQ(EncodeIntList(c.list), c.bytes);
    }
}

TEST(IntListFile, AMissingFileIsMissingAndADamagedOneSaysWhy) {
    const std::string good = EncodeIntList({0, 1, 2});
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // a part of the reason given
    };
    std::string flipped = good;
    // Entries start at byte 12, after magic, version and count, so byte 13 is the second byte of
    // the first entry and its 0 becomes 256. Length and count still agree, which leaves only the
    // checksum to tell.
    flipped[13] = char(flipped[13] ^ 0x01);
    std::string version = good;
    // Bytes 4 and 8 are the low bytes of the version and the count. Changing them spoils the
    // checksum as well, so the reasons expected below show that version and count are judged
    // before it.
    version[4] = 2;
    std::string count = good;
    count[8] = 9;
    // The good list has 28 bytes. A count of 9 would need 16 + 4 * 9 = 52, so it fails the same
    // check as a file cut to 27 bytes or grown to 29.
    const Case cases[] = {
        {"empty", "", "too short"},
        {"truncated", good.substr(0, good.size() - 1), "does not match its count"},
        {"lengthened", good + "x", "does not match its count"},
        {"another format", "PK\x03\x04 not a list at all", "not a solved-list file"},
        {"a later version", version, "of version 2"},
        {"a wrong count", count, "does not match its count"},
        {"a flipped bit", flipped, "checksum"},
    };
    TempFolder folder;
    const auto file = folder.path / "set.dat";
    // Has to come before the loop, which leaves a file at this path.
    EXPECT_EQ(ReadIntList(file).status, IntListRead::Status::missing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, c.bytes);
        const IntListRead read = ReadIntList(file);
        EXPECT_EQ(read.status, IntListRead::Status::damaged);
        EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
        // A damaged file gives no entries at all, not even those that still look sound.
        EXPECT_TRUE(read.values.empty());
    }
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(ReadIntList(file).status, IntListRead::Status::damaged) << "a folder in its place";
}

TEST(IntListFile, AWriteThatCannotHappenLeavesTheOldListWhole) {
    TempFolder folder;
    const auto file = folder.path / "set.dat";
    std::string error;
    ASSERT_TRUE(WriteIntList(file, {4, 5}, error));
    // No room for the temporary file: a read-only folder.
    ASSERT_EQ(::chmod(folder.path.c_str(), 0500), 0);
    // The result is only stored here, so the folder has its write permission back before any
    // expectation runs.
    const bool written = WriteIntList(file, {4, 5, 6}, error);
    ::chmod(folder.path.c_str(), 0700);
    if (::geteuid() != 0) {  // root writes anywhere
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadIntList(file).values, (std::vector<std::int32_t>{4, 5}));
    }
    // The write does not create a missing parent folder, and its error names the path.
    EXPECT_FALSE(WriteIntList(folder.path / "no such folder" / "set.dat", {1}, error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

// A disk that refuses the write, the sync or the rename of a new list: the call says so, the
// old list stays whole under its name and nothing is left beside it.
TEST(IntListFile, AWriteSyncOrRenameThatFailsLeavesTheOldListWholeAndNothingBeside) {
    using Kind = testing::FailingFileCalls::Kind;
    for (const Kind kind : {Kind::write, Kind::sync, Kind::rename}) {
        SCOPED_TRACE(int(kind));
        TempFolder folder;
        const auto file = folder.path / "set.dat";
        std::string error;
        ASSERT_TRUE(WriteIntList(file, {4, 5}, error)) << error;
        // Set up only after the first list is on disk, so the failure meets the second write
        // alone.
        testing::FailingFileCalls calls;
        calls.Fail(kind);
        EXPECT_FALSE(WriteIntList(file, {4, 5, 6}, error));
        // Shows that the staged failure was really met, and that the write did not fail for some
        // other cause first.
        EXPECT_GT(calls.failed, 0);
        EXPECT_NE(error.find("set.dat"), std::string::npos) << error;
        EXPECT_EQ(ReadIntList(file).values, (std::vector<std::int32_t>{4, 5}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(IntListFile, ADamagedFileIsMovedAsideToTheFirstFreeNameAndKept) {
    TempFolder folder;
    const auto file = folder.path / "set.dat";
    // Takes the first name, so the search has to go on to the next number.
    WriteFile(folder.path / "set.dat.corrupt-1", "an older one");
    WriteFile(file, "damaged");
    std::string error;
    const auto aside = SetAsideFile(file, error);
    ASSERT_TRUE(aside) << error;
    EXPECT_EQ(*aside, folder.path / "set.dat.corrupt-2");
    EXPECT_EQ(ReadFile(*aside), "damaged");
    EXPECT_EQ(ReadFile(folder.path / "set.dat.corrupt-1"), "an older one");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(SetAsideFile(file, error)) << "nothing left to move";
}

}  // namespace
}  // namespace zalvoria
