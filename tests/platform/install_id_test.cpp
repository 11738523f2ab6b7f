/*
 * Tests the id that marks one install: its form, where it is kept and when it is replaced.
 * InstallId is given a data folder and, in most tests, the preference store, where an id may still
 * lie under an older key. The tests call it again after a wipe, a reopening or a bad value to see
 * whether the same id comes back.
 */
#include "platform/storage/install_id.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <string>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

using testing::TempFolder;

// Reads the first line without its line end, so the comparison holds whether or not the file ends
// with one.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

TEST(InstallId, IsThirtyTwoLowerCaseHexDigitsAndDiffersBetweenInstalls) {
    TempFolder folder;
    // A set drops repeats, so it holds 20 entries only if the 20 ids differ.
    std::set<std::string> seen;
    for (int install = 0; install < 20; ++install) {
        const auto data = folder.path / std::to_string(install);
        std::filesystem::create_directories(data);
        const std::string id = InstallId(data);
        EXPECT_TRUE(IsInstallId(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20u);
}

TEST(InstallId, LivesInItsOwnFileSoWipingThePreferencesKeepsIt) {
    TempFolder folder;
    // The id is declared outside the block because the store is closed at the block's end and
    // opened again below, as on a restart.
    std::string first;
    {
        auto store = PreferenceStore::Open(folder.path / "prefs.sqlite");
        ASSERT_NE(store, nullptr);
        first = InstallId(folder.path, store.get());
        EXPECT_EQ(InstallId(folder.path, store.get()), first);
        EXPECT_FALSE(store->HasKey(kInstallIdKey)) << "nothing of it is in the store";
        store->DeleteAll();
    }
    auto restarted = PreferenceStore::Open(folder.path / "prefs.sqlite");
    ASSERT_NE(restarted, nullptr);
    EXPECT_EQ(InstallId(folder.path, restarted.get()), first);
    EXPECT_EQ(FileText(folder.path / kInstallIdFile), first);
    struct stat info {};
    ASSERT_EQ(::stat((folder.path / kInstallIdFile).c_str(), &info), 0);
    // The mask drops the bits for the file type and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "readable by the player's account alone";
}

TEST(InstallId, AnIdKeptInTheStoreByAnEarlierVersionMovesIntoTheFile) {
    TempFolder folder;
    // SQLite keeps this database in memory, so the folder holds no store file.
    auto store = PreferenceStore::Open(":memory:");
    ASSERT_NE(store, nullptr);
    const std::string earlier = "0123456789abcdef0123456789abcdef";
    store->SetString(kInstallIdKey, earlier);
    store->SetString("Player Username", "Aisyah");
    EXPECT_EQ(InstallId(folder.path, store.get()), earlier);
    EXPECT_EQ(FileText(folder.path / kInstallIdFile), earlier);
    // The old key is removed once the id is in the file, so later wipes of the store cannot touch
    // it.
    EXPECT_FALSE(store->HasKey(kInstallIdKey));
    EXPECT_EQ(store->GetString("Player Username"), "Aisyah") << "the game's keys stay";
}

TEST(InstallId, AFileOrAnEarlierKeyThatHoldsNoInstallIdIsReplaced) {
    struct Case {
        const char* name;
        const char* file;    // nullptr: no file
        const char* stored;  // under the earlier key; nullptr: none
    };
    // The last case is a blank and 31 digits, 32 characters in all, so a check of the length alone
    // would let it through. An empty text differs from nullptr: it makes a file that holds just a
    // line end.
    const Case cases[] = {
        {"empty file", "", nullptr},
        {"capital digits", "0123456789ABCDEF0123456789ABCDEF", nullptr},
        {"too short", "0123abcd", nullptr},
        {"no file, a short earlier key", nullptr, "0123abcd"},
        {"no file, an earlier key with a blank", nullptr, " 0123456789abcdef0123456789abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        if (c.file) {
            std::ofstream(folder.path / kInstallIdFile) << c.file << "\n";
        }
        auto store = PreferenceStore::Open(":memory:");
        ASSERT_NE(store, nullptr);
        if (c.stored) {
            store->SetString(kInstallIdKey, c.stored);
        }
        const std::string id = InstallId(folder.path, store.get());
        EXPECT_TRUE(IsInstallId(id)) << id;
        // A second call gives the same id, which shows that the replacement was stored and not
        // just returned.
        EXPECT_EQ(InstallId(folder.path, store.get()), id);
    }
}

}  // namespace
}  // namespace zalvoria
