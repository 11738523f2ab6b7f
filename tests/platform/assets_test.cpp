/*
 * Checks how the asset folder is picked and how files in it are read by name. Each test has a
 * temporary folder of its own, where MakeAssets builds small trees, so FindAssetFolder and Assets
 * meet real files. The search starts from a program path inside that folder or from a folder the
 * caller chose, and Assets then reads by names relative to the folder it was given. Failures are
 * expected as MissingAsset, with texts that name what was sought.
 */
#include "platform/services/assets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

// A folder laid out as a game's: programs in bin/, and assets wherever a test puts them.
class AssetsTest : public ::testing::Test {
protected:
    // Makes the subfolders first, since std::ofstream creates no folders. Returning `folder` lets
    // a test build a tree and use its path as the expected value in one expression.
    std::filesystem::path MakeAssets(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder / "art");
        std::filesystem::create_directories(folder / "sets" / "add");
        std::ofstream(folder / "art" / "star.svg") << "<svg/>";
        std::ofstream(folder / "sets" / "add" / "easy-set1.txt") << "1 + 1 = 2\n";
        return folder;
    }
    testing::TempFolder temp;
    // Built from `temp.path`, so it must stay declared after `temp`. No file is ever made here:
    // the tests use the path alone.
    const std::filesystem::path program = temp.path / "bin" / "zalvoria";
};

TEST_F(AssetsTest, TheFolderIsChosenFirstThenBesideTheProgramThenInTheInstallsShareFolder) {
    // The folders appear from the weakest place to the strongest. Each new one must win while the
    // earlier ones still exist, which the reverse order would not show.
    const auto installed = MakeAssets(temp.path / "share" / "zalvoria" / "assets");
    EXPECT_EQ(FindAssetFolder(std::nullopt, program), installed);
    const auto beside = MakeAssets(temp.path / "bin" / "assets");
    EXPECT_EQ(FindAssetFolder(std::nullopt, program), beside);
    const auto chosen = MakeAssets(temp.path / "mine");
    EXPECT_EQ(FindAssetFolder(chosen, program), chosen);
}

TEST_F(AssetsTest, NoFolderFoundIsAnErrorNamingEveryPlaceTried) {
    try {
        FindAssetFolder(std::nullopt, program);
        // Without this line the test would pass when nothing is thrown, as the checks sit in the
        // handler.
        FAIL() << "no asset folder exists";
    } catch (const MissingAsset& missing) {
        const std::string what = missing.what();
        EXPECT_NE(what.find((temp.path / "bin" / "assets").string()), std::string::npos) << what;
        EXPECT_NE(what.find((temp.path / "share" / "zalvoria" / "assets").string()),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("--assets"), std::string::npos) << what;
    }
    // A chosen folder without assets is not passed over for another one.
    MakeAssets(temp.path / "bin" / "assets");
    // `bin/assets` exists by now, so a search that fell through to it would return instead of
    // throwing.
    EXPECT_THROW(FindAssetFolder(temp.path / "empty", program), MissingAsset);
}

TEST_F(AssetsTest, AnAssetIsReadByItsNameAndAMissingOneIsAnErrorNamingIt) {
    const Assets assets(MakeAssets(temp.path / "assets"));
    EXPECT_TRUE(assets.Has("art/star.svg"));
    EXPECT_EQ(assets.Read("sets/add/easy-set1.txt"), "1 + 1 = 2\n");
    EXPECT_EQ(assets.Path("art/star.svg"), temp.path / "assets" / "art" / "star.svg");
    struct Case {
        const char* why;
        Assets assets;
        const char* name;
    } const cases[] = {
        {"no such file", assets, "art/moon.svg"},
        {"a folder is no asset", assets, "sets/add"},
        {"no folder was given", Assets(), "art/star.svg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Has and Read must agree: what Has denies, Read throws for.
        EXPECT_FALSE(c.assets.Has(c.name));
        try {
            c.assets.Read(c.name);
            FAIL() << "read a missing asset";
        } catch (const MissingAsset& missing) {
            EXPECT_NE(std::string(missing.what()).find(c.name), std::string::npos)
                << missing.what();
        }
    }
}

}  // namespace
}  // namespace zalvoria
