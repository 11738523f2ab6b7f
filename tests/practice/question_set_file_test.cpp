/*
 * Checks that a question set file comes back byte for byte when it is a regular file within the
 * size limit, and otherwise gives no text and a reason. A table pairs each path with one of those
 * outcomes under a 32-byte limit. A last check goes one byte over the default limit and puts the
 * reason into the full error line.
 */
#include "practice/sets/question_set_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

TEST(QuestionSetFile, ReadsARegularFileWholeAndRefusesAnythingElseByName) {
    TempFolder folder;
    const auto write = [&](const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is handed on.
        std::ofstream(folder.path / name, std::ios::binary) << bytes;
        return folder.path / name;
    };
    std::filesystem::create_directories(folder.path / "sets");
    ASSERT_EQ(::mkfifo((folder.path / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* text;    // what is read; nullptr when refused
        const char* reason;  // the end of the error line
    };
    const Case cases[] = {
        {write("set.txt", "12 + 34 = 46\n1 + 1 = 2"), "12 + 34 = 46\n1 + 1 = 2", ""},
        {write("empty.txt", ""), "", ""},
        {write("at-the-limit.txt", std::string(32, '1')), "11111111111111111111111111111111", ""},
        {write("too-long.txt", std::string(33, '1')), nullptr, "it is larger than 32 bytes"},
        {folder.path / "missing.txt", nullptr, "there is no such file"},
        {folder.path / "sets", nullptr, "it is a folder"},
        // Neither is opened: one would be read for ever, the other waited on.
        {"/dev/zero", nullptr, "it is not a regular file"},
        {folder.path / "pipe", nullptr, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        // The limit itself is still allowed: 32 ones are read and 33 are refused.
        const auto text = ReadQuestionSetFile(c.file, error, 32);
        // This tests the pointer, not the string: the row for empty.txt holds "", so an empty file
        // must be read successfully.
        if (c.text) {
            ASSERT_TRUE(text.has_value()) << error;
            EXPECT_EQ(*text, c.text);
        } else {
            EXPECT_FALSE(text.has_value());
            EXPECT_EQ(error, c.reason);
        }
    }
    std::string error;
    EXPECT_FALSE(
        ReadQuestionSetFile(write("big.txt", std::string(kMaxQuestionSetBytes + 1, '1')), error));
    EXPECT_EQ(error, "it is larger than 4 MB");
    EXPECT_EQ(SetFileError("big.txt", error),
              "cannot read the question set big.txt: it is larger than 4 MB");
}

}  // namespace
}  // namespace zalvoria
