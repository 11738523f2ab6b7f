/*
 * Exercises the desktop's way of sharing: a picture is copied into the pictures folder, and text
 * with a link goes to a clipboard callback. The fixture gives the sheet a temporary folder and a
 * callback that stores the text in a string, so both effects can be inspected, and Share turns the
 * sheet's callback into a return value. PicturesFolder, which finds the folder from the
 * environment and the user-dirs.dirs file, is tested apart from the fixture.
 */
#include "platform/services/desktop_share_sheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/services/debug_log.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// A file that cannot be opened reads as empty, so a match with the expected text also proves that
// the file exists.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DesktopShareSheetTest : public ::testing::Test {
protected:
    // Runs after the members below have been initialised, so the picture's path is ready to write
    // to.
    DesktopShareSheetTest() { std::ofstream(picture) << "second picture"; }

    ShareOutcome Share(DesktopShareSheet& sheet, const ShareRequest& request) {
        std::optional<ShareOutcome> got;
        // The callback writes to a local, so it must run before Share returns. If it does not, the
        // check fails and a default outcome lets the test carry on instead of reading an empty
        // optional.
        sheet.Show(request, [&got](const ShareOutcome& o) { got = o; });
        EXPECT_TRUE(got.has_value()) << "the desktop answers at once";
        return got.value_or(ShareOutcome{});
    }

    // Order matters from here on: the paths are built from the folder, and the sheet takes
    // `pictures`, so each must be declared before what uses it.
    TempFolder folder;
    std::filesystem::path picture = folder.path / "shared img.png";
    std::filesystem::path pictures = folder.path / "Pictures";
    std::string clipboard;
    DesktopShareSheet sheet{pictures, [this](const std::string& text) {
                                clipboard = text;
                                return true;
                            }};
};

TEST_F(DesktopShareSheetTest, APictureGoesToThePicturesFolderUnderTheFirstFreeName) {
    std::filesystem::create_directories(pictures);
    // Takes number 1, so the first free name is number 2; the earlier picture must not be
    // overwritten.
    std::ofstream(pictures / "Zalvoria 1.png") << "the player's earlier picture";
    ShareRequest request;
    request.file = picture;
    const ShareOutcome outcome = Share(sheet, request);
    EXPECT_EQ(outcome.result, ShareResult::shared);
    EXPECT_EQ(FileText(pictures / "Zalvoria 1.png"), "the player's earlier picture");
    EXPECT_EQ(FileText(pictures / "Zalvoria 2.png"), "second picture");
    // One short line for the child; the whole path for a grown-up, in the log.
    EXPECT_EQ(outcome.message, "Saved to Pictures/Zalvoria 2.png");
    EXPECT_TRUE(debugLog().Contains((pictures / "Zalvoria 2.png").string()));
    EXPECT_TRUE(clipboard.empty());
}

TEST_F(DesktopShareSheetTest, AnInvitationPutsItsTextAndLinkOnTheClipboard) {
    ShareRequest request;
    // The trailing space matters: text and link are joined with nothing put between them.
    request.text = "Jom download aplikasi ini untuk anak-anak di ";
    request.link = "https://example.org/zalvoria";
    const ShareOutcome outcome = Share(sheet, request);
    EXPECT_EQ(outcome.result, ShareResult::shared);
    EXPECT_EQ(outcome.app, "Clipboard");
    EXPECT_EQ(clipboard,
              "Jom download aplikasi ini untuk anak-anak di https://example.org/zalvoria");
    EXPECT_FALSE(std::filesystem::exists(pictures)) << "no picture, no folder";
}

TEST_F(DesktopShareSheetTest, WhatCannotBeSharedIsReportedAsNotShared) {
    struct Case {
        const char* name;
        std::filesystem::path pictures;
        bool clipboard;
        ShareRequest request;
    };
    ShareRequest missingPicture;
    missingPicture.file = folder.path / "no such picture.png";
    ShareRequest text;
    text.text = "hello";
    std::ofstream(folder.path / "a file") << "not a folder";
    ShareRequest picture;
    // The local request hides the fixture's path of the same name, hence `this->`.
    picture.file = this->picture;
    // Each row breaks one thing and leaves the rest working, so the failure can only come from
    // what its name says.
    const Case cases[] = {
        {"the picture is gone", pictures, true, missingPicture},
        {"no pictures folder is known", {}, true, picture},
        {"the pictures folder is a file", folder.path / "a file", true, picture},
        {"no clipboard", pictures, false, text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopShareSheet failing(c.pictures, [&c](const std::string&) { return c.clipboard; });
        const ShareOutcome outcome = Share(failing, c.request);
        EXPECT_EQ(outcome.result, ShareResult::notShared);
        EXPECT_FALSE(outcome.message.empty());
    }
}

TEST(PicturesFolder, FollowsTheDesktopsUserFoldersAndFallsBackToPictures) {
    TempFolder folder;
    const std::string home = (folder.path / "home").string();
    const std::string config = (folder.path / "config").string();
    // Only the config folder is made. The home folder never exists, so the expected paths do not
    // depend on what is on disk.
    std::filesystem::create_directories(config);
    struct Case {
        const char* name;
        const char* line;  // nullptr: no user-dirs file
        std::filesystem::path expected;
    };
    // With a home of /tmp/x/home, "$HOME/Gambar" gives /tmp/x/home/Gambar. "$HOME/" names the home
    // folder itself, which counts as switched off and falls back to Pictures, as do values that
    // are relative or unquoted.
    const Case cases[] = {
        {"no file", nullptr, home + "/Pictures"},
        {"under home", "XDG_PICTURES_DIR=\"$HOME/Gambar\"", home + "/Gambar"},
        {"absolute", "XDG_PICTURES_DIR=\"/srv/pics\"", "/srv/pics"},
        {"switched off", "XDG_PICTURES_DIR=\"$HOME/\"", home + "/Pictures"},
        {"relative, not allowed", "XDG_PICTURES_DIR=\"pics\"", home + "/Pictures"},
        {"no quotes", "XDG_PICTURES_DIR=$HOME/Gambar", home + "/Pictures"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's file, so that "no file" holds wherever it stands in the
        // table; removing a missing file is no error.
        std::filesystem::remove(folder.path / "config" / "user-dirs.dirs");
        if (c.line) {
            // A comment and another folder's entry come first, so the pictures line has to be
            // found among others.
            std::ofstream(folder.path / "config" / "user-dirs.dirs")
                << "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                << c.line << "\n";
        }
        std::map<std::string, std::string> env{{"HOME", home}, {"XDG_CONFIG_HOME", config}};
        const auto getenv = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(PicturesFolder(getenv), c.expected);
    }
    // The empty path is also what the "no pictures folder is known" case gives the sheet, which
    // then reports notShared.
    EXPECT_EQ(PicturesFolder([](const char*) -> const char* { return nullptr; }),
              std::filesystem::path())
        << "no home, no folder";
}

}  // namespace
}  // namespace zalvoria
