/*
 * Checks how the opening window size and full screen are chosen, and how both choices are kept in
 * small text files. The choosing functions get plain numbers from tables of screens, so these
 * tests open no window; the file tests each work in a temp folder of their own. A loader answers
 * std::nullopt for a file that is absent or does not hold exactly what it expects, which is how
 * "nothing remembered" reaches the choice.
 */
#include "platform/sdl/window_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

// The expected sizes keep 9:16 and leave 48 pixels of height and 16 of width free: 870 - 48 = 822
// high gives 822 * 9 / 16 = 462 wide, and a usable width of 500 gives 484 wide and 860 high. A
// remembered size that does not fit, or is not positive, ends at the same result as none at all.
TEST(WindowSizeTest, TheWindowOpensAtAPortraitSizeThatFitsTheUsableArea) {
    struct Case {
        const char* screen;
        WindowSize usable;
        std::optional<WindowSize> remembered;
        WindowSize expected;
    } const cases[] = {
        {"a 1080p desktop", {1920, 1040}, std::nullopt, {540, 960}},
        {"a 900-pixel laptop with a panel", {1600, 870}, std::nullopt, {462, 822}},
        {"a 768-pixel netbook", {1366, 740}, std::nullopt, {389, 692}},
        {"a portrait tablet narrower than the window", {500, 1200}, std::nullopt, {484, 860}},
        {"the player's own size, which fits", {1920, 1040}, WindowSize{700, 900}, {700, 900}},
        {"the player's size from a bigger screen", {1600, 870}, WindowSize{540, 960}, {462, 822}},
        {"a remembered size that makes no sense", {1920, 1040}, WindowSize{0, -5}, {540, 960}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(OpeningWindowSize(c.usable, c.remembered), c.expected);
    }
}

TEST(WindowSizeTest, TheSizeIsKeptInAFileAndANonsenseFileIsIgnored) {
    testing::TempFolder folder;
    const auto file = folder.path / "window-size.txt";
    EXPECT_EQ(LoadWindowSize(file), std::nullopt);
    ASSERT_TRUE(SaveWindowSize(file, {612, 1088}));
    EXPECT_EQ(LoadWindowSize(file), (WindowSize{612, 1088}));
    // Each text breaks the form "width height" in one way: empty, one number, a separator, a third
    // number, a negative, a number too large.
    for (const char* text : {"", "612", "612 x 1088", "612 1088 7", "-3 1088", "99999 1088"}) {
        SCOPED_TRACE(text);
        // The unnamed stream truncates the file and closes it at the end of the statement, so the
        // load below reads the finished text.
        std::ofstream(file) << text;
        EXPECT_EQ(LoadWindowSize(file), std::nullopt);
    }
    // A missing folder is not created; the save reports failure instead.
    EXPECT_FALSE(SaveWindowSize(folder.path / "no-such-folder" / "window-size.txt", {612, 1088}));
    // A file much longer than a size is no size, and is not read whole.
    std::ofstream(file) << "612 1088" << std::string(1 << 20, ' ');
    EXPECT_EQ(LoadWindowSize(file), std::nullopt);
}

// What was planted beside the size is neither written through nor replaced: a link at the old
// temporary name is left alone, a link under the file's own name makes the save fail.
TEST(WindowSizeTest, ASaveGoesThroughNoPlantedLink) {
    testing::TempFolder folder;
    const auto file = folder.path / "window-size.txt";
    const auto victim = folder.path / "victim";
    std::ofstream(victim) << "someone else's\n";
    std::filesystem::create_symlink(victim, folder.path / "window-size.txt.new");
    ASSERT_TRUE(SaveWindowSize(file, {612, 1088}));
    EXPECT_EQ(LoadWindowSize(file), (WindowSize{612, 1088}));
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    // The real file has to go first, since a link cannot be created under a name that is taken.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(victim, file);
    EXPECT_FALSE(SaveWindowSize(file, {700, 1200}));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    // Read after both saves, so one look at the victim covers the link at the temporary name and
    // the one at the file's own.
    std::ifstream in(victim);
    std::string held;
    std::getline(in, held);
    EXPECT_EQ(held, "someone else's");
}

// A portrait tablet (1080 x 1920) with a panel fits the window at 540 x 960, half its height:
// full screen. A laptop's fitted window takes most of its height: a window.
TEST(WindowSizeTest, TheWindowOpensFullScreenWhereItWouldBeSmall) {
    struct Case {
        const char* screen;
        // The order of precedence: `asked` beats `remembered`, and only with both empty does the
        // share of the height decide. 960 of 1600 is exactly 0.6 and still goes full screen, 961
        // of 1600 is just above and stays a window.
        std::optional<bool> asked, remembered;
        WindowSize opening, whole;
        bool fullscreen;
    } const cases[] = {
        {"a portrait tablet", std::nullopt, std::nullopt, {540, 960}, {1080, 1920}, true},
        {"a 1440 x 900 laptop", std::nullopt, std::nullopt, {462, 822}, {1440, 900}, false},
        {"a 4K screen", std::nullopt, std::nullopt, {540, 960}, {3840, 2160}, true},
        {"just over 60 %", std::nullopt, std::nullopt, {540, 961}, {1080, 1600}, false},
        {"exactly 60 %", std::nullopt, std::nullopt, {540, 960}, {1080, 1600}, true},
        {"the tablet, left in a window", std::nullopt, false, {540, 960}, {1080, 1920}, false},
        {"the laptop, left full screen", std::nullopt, true, {462, 822}, {1440, 900}, true},
        {"--windowed wins", false, true, {540, 960}, {1080, 1920}, false},
        {"--fullscreen wins", true, false, {462, 822}, {1440, 900}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        EXPECT_EQ(OpensFullscreen(c.asked, c.remembered, c.opening, c.whole), c.fullscreen);
    }
}

TEST(WindowSizeTest, FullScreenIsKeptInAFileAndANonsenseFileIsIgnored) {
    testing::TempFolder folder;
    const auto file = folder.path / "window-fullscreen.txt";
    EXPECT_EQ(LoadFullscreen(file), std::nullopt);
    ASSERT_TRUE(SaveFullscreen(file, true));
    EXPECT_EQ(LoadFullscreen(file), true);
    ASSERT_TRUE(SaveFullscreen(file, false));
    // An empty optional does not equal false, so this tells a kept "false" from a file that was
    // not understood.
    EXPECT_EQ(LoadFullscreen(file), false);
    for (const char* text : {"", "2", "yes", "1 1"}) {
        SCOPED_TRACE(text);
        std::ofstream(file) << text;
        EXPECT_EQ(LoadFullscreen(file), std::nullopt);
    }
}

}  // namespace
}  // namespace zalvoria
