/*
 * Checks where the program's data, cache, settings and state folders land, how they are created,
 * and how two settings files move between them. The table case describes an environment as a map,
 * hands it to ResolveDataFolders through the reader that Getenv returns, and compares the answer
 * with paths below a TempFolder. The later tests look at what happened on disk: ModeOf reads back
 * permissions and Content reads back text. MoveEarlierSettings takes the DataFolders of an earlier
 * resolve, so resolving has to come first.
 */
#include "platform/services/data_folders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// A made-up environment: the variables a case sets, and nothing else.
using Variables = std::map<std::string, std::string>;

// Reads `variables`, which must outlive the reader.
std::function<const char*(const char*)> Getenv(const Variables& variables) {
    // The returned pointer points into the map's own string, so it holds only while that entry is
    // unchanged. A name not in the map gives nullptr, as std::getenv does, which keeps "unset"
    // apart from "set but empty".
    return [&variables](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

std::filesystem::perms ModeOf(const std::filesystem::path& folder) {
    // The mask keeps only the read, write and execute bits, so a set-group-ID bit inherited from a
    // parent folder does not upset a comparison with owner_all.
    return std::filesystem::status(folder).permissions() & std::filesystem::perms::all;
}

TEST(DataFolders, FollowTheDataDirOrElseTheXdgRules) {
    // Paths in a case are below the test's folder; "@" stands for it in the environment.
    struct Case {
        const char* name;
        // nullopt means no data dir was given, so the environment alone decides.
        std::optional<std::string> dataDir;
        Variables environment;
        std::string persistent;
        std::string temporary;
        std::string config;
        std::string state;
    };
    // A data dir is used as it is, with the other three folders inside it, while folders from the
    // environment get "zalvoria" appended. Each XDG variable counts on its own: with HOME,
    // XDG_CACHE_HOME and XDG_STATE_HOME set, cache and state follow their variables and the other
    // two fall back to defaults below HOME.
    const Case cases[] = {
        {"the data dir wins over the environment",
         "mine",
         {{"HOME", "@/home"},
          {"XDG_DATA_HOME", "@/data"},
          {"XDG_CACHE_HOME", "@/cache"},
          {"XDG_CONFIG_HOME", "@/config"},
          {"XDG_STATE_HOME", "@/state"}},
         "mine",
         "mine/cache",
         "mine/config",
         "mine/state"},
        {"XDG folders set, no HOME needed",
         std::nullopt,
         {{"XDG_DATA_HOME", "@/data"},
          {"XDG_CACHE_HOME", "@/cache"},
          {"XDG_CONFIG_HOME", "@/config"},
          {"XDG_STATE_HOME", "@/state"}},
         "data/zalvoria",
         "cache/zalvoria",
         "config/zalvoria",
         "state/zalvoria"},
        {"XDG folders unset",
         std::nullopt,
         {{"HOME", "@/home"}},
         "home/.local/share/zalvoria",
         "home/.cache/zalvoria",
         "home/.config/zalvoria",
         "home/.local/state/zalvoria"},
        {"XDG folders empty",
         std::nullopt,
         {{"HOME", "@/home"},
          {"XDG_DATA_HOME", ""},
          {"XDG_CACHE_HOME", ""},
          {"XDG_CONFIG_HOME", ""},
          {"XDG_STATE_HOME", ""}},
         "home/.local/share/zalvoria",
         "home/.cache/zalvoria",
         "home/.config/zalvoria",
         "home/.local/state/zalvoria"},
        {"relative XDG folders are ignored",
         std::nullopt,
         {{"HOME", "@/home"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_CACHE_HOME", "./cache"},
          {"XDG_CONFIG_HOME", "config"},
          {"XDG_STATE_HOME", "./state"}},
         "home/.local/share/zalvoria",
         "home/.cache/zalvoria",
         "home/.config/zalvoria",
         "home/.local/state/zalvoria"},
        {"some XDG folders set, the others not",
         std::nullopt,
         {{"HOME", "@/home"}, {"XDG_CACHE_HOME", "@/cache"}, {"XDG_STATE_HOME", "@/state"}},
         "home/.local/share/zalvoria",
         "cache/zalvoria",
         "home/.config/zalvoria",
         "state/zalvoria"},
        {"only the settings folder set",
         std::nullopt,
         {{"HOME", "@/home"}, {"XDG_CONFIG_HOME", "@/config"}},
         "home/.local/share/zalvoria",
         "home/.cache/zalvoria",
         "config/zalvoria",
         "home/.local/state/zalvoria"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a directory made by an earlier case cannot satisfy
        // the is_directory checks below.
        TempFolder folder;
        Variables variables;
        // Binds to a copy of the pair, since the case is const and the value may be rewritten.
        for (auto [name, value] : c.environment) {
            // In a test folder /tmp/x, "@/home" becomes "/tmp/x/home". A value without "@", such
            // as "./cache", passes unchanged and so stays relative.
            if (value.starts_with('@')) {
                value = folder.path.string() + value.substr(1);
            }
            variables[name] = value;
        }
        std::optional<std::filesystem::path> dataDir;
        if (c.dataDir) {
            dataDir = folder.path / *c.dataDir;
        }

        const DataFolders folders = ResolveDataFolders(dataDir, Getenv(variables));

        EXPECT_EQ(folders.persistent, folder.path / c.persistent);
        EXPECT_EQ(folders.temporary, folder.path / c.temporary);
        EXPECT_EQ(folders.config, folder.path / c.config);
        EXPECT_EQ(folders.state, folder.path / c.state);
        // Resolving must also create the folders, not just name them.
        for (const auto& made :
             {folders.persistent, folders.temporary, folders.config, folders.state}) {
            EXPECT_TRUE(std::filesystem::is_directory(made)) << made;
        }
    }
}

TEST(DataFolders, EveryFolderMadeIsPrivateAndFoldersFoundKeepTheirMode) {
    TempFolder folder;
    const auto home = folder.path / "home";
    std::filesystem::create_directories(home / ".cache");
    // Replaces the mode outright, so the umask has no say: .cache is 0750 before resolving and
    // stands for a folder the user already had.
    std::filesystem::permissions(home / ".cache", std::filesystem::perms::owner_all |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::group_exec);
    const Variables variables = {{"HOME", home.string()}};

    ResolveDataFolders(std::nullopt, Getenv(variables));

    // The parents made on the way count too, not only the last folder of each path. .cache is left
    // out because it was there before.
    for (const char* made :
         {".local", ".local/share", ".local/share/zalvoria", ".cache/zalvoria", ".config",
          ".config/zalvoria", ".local/state", ".local/state/zalvoria"}) {
        EXPECT_EQ(ModeOf(home / made), std::filesystem::perms::owner_all) << made;
    }
    EXPECT_NE(ModeOf(home / ".cache"), std::filesystem::perms::owner_all);
}

TEST(DataFolders, AFolderThatCannotBeMadeThrows) {
    TempFolder folder;
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // first resolve. It blocks both places: one is the file itself, the other would need it as a
    // parent.
    std::ofstream(folder.path / "a file") << "not a folder";
    const Variables none;
    const std::filesystem::path places[] = {folder.path / "a file",
                                            folder.path / "a file" / "below"};
    for (const auto& place : places) {
        SCOPED_TRACE(place);
        EXPECT_THROW(ResolveDataFolders(place, Getenv(none)), std::filesystem::filesystem_error);
    }
}

TEST(DataFolders, WithoutAnAbsoluteHomeNorXdgFoldersThereIsNoPlaceToGuess) {
    // The defaults hang off HOME, so with no XDG folder set, a missing, empty or relative HOME
    // leaves nothing to build an absolute path from.
    const Variables environments[] = {{}, {{"HOME", ""}}, {{"HOME", "relative/home"}}};
    for (const Variables& variables : environments) {
        EXPECT_THROW(ResolveDataFolders(std::nullopt, Getenv(variables)), std::runtime_error);
    }
}

// Reads every character, whitespace included, so the expected texts carry their "\n". A file that
// cannot be opened gives an empty string, which fails a comparison with real text.
std::string Content(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The window's size and renderer, kept in the data folder by an earlier release, go to the
// settings folder once; a newer copy there wins, and what is no plain file stays as it is.
TEST(DataFolders, EarlierSettingsMoveToTheSettingsFolderOnce) {
    TempFolder folder;
    // With a data dir, persistent is that folder itself and config lies inside it, so the files go
    // from data/ to data/config/.
    const DataFolders folders = ResolveDataFolders(folder.path / "data");
    std::ofstream(folders.persistent / "window-size.txt") << "480 852\n";
    std::ofstream(folders.persistent / "renderer.txt") << "software\n";
    std::ofstream(folders.persistent / "prefs.sqlite") << "the store stays";

    const auto first = MoveEarlierSettings(folders);

    // One entry for each file moved; the store is not among them.
    EXPECT_EQ(first.size(), 2u);
    EXPECT_EQ(Content(folders.config / "window-size.txt"), "480 852\n");
    EXPECT_EQ(Content(folders.config / "renderer.txt"), "software\n");
    EXPECT_FALSE(std::filesystem::exists(folders.persistent / "window-size.txt"));
    EXPECT_FALSE(std::filesystem::exists(folders.persistent / "renderer.txt"));
    EXPECT_EQ(Content(folders.persistent / "prefs.sqlite"), "the store stays");
    EXPECT_TRUE(MoveEarlierSettings(folders).empty()) << "moved twice";

    // An earlier release run again after the move writes its old place; the moved file wins.
    std::ofstream(folders.persistent / "window-size.txt") << "300 500\n";
    // The name is free because the first move took the file away; a directory there now plays what
    // is no plain file.
    std::filesystem::create_directory(folders.persistent / "renderer.txt");
    const auto again = MoveEarlierSettings(folders);
    // Stops the test here if the count is off, since again[0] is read next. The one entry is for
    // the window size; the directory is passed over without a word.
    ASSERT_EQ(again.size(), 1u);
    EXPECT_NE(again[0].find("dropped"), std::string::npos) << again[0];
    EXPECT_EQ(Content(folders.config / "window-size.txt"), "480 852\n");
    // The losing copy is deleted, not left to turn up at the next start.
    EXPECT_FALSE(std::filesystem::exists(folders.persistent / "window-size.txt"));
    EXPECT_TRUE(std::filesystem::is_directory(folders.persistent / "renderer.txt"));
    EXPECT_EQ(Content(folders.config / "renderer.txt"), "software\n");
}

}  // namespace
}  // namespace zalvoria
