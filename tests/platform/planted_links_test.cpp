// What the game writes in its data folder never goes through a link someone planted there, and
// nothing that is not the game's own is moved or changed.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/services/file_write.h"
#include "platform/storage/install_id.h"
#include "platform/storage/int_list_file.h"
#include "platform/storage/preference_store.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PlantedLinks, AreNeitherWrittenThroughNorMovedAndTheFolderItselfMayBeALink) {
    struct Case {
        const char* what;
        const char* planted;  // the name in the data folder that is a link to the victim
        // Does the game's write in `data`; says whether it was kept.
        std::function<bool(const fs::path& data)> write;
        bool kept;
    };
    const auto writeList = [](const fs::path& data) {
        std::string error;
        return WriteIntList(data / "set.dat", {1, 2, 3}, error);
    };
    const auto writeId = [](const fs::path& data) {
        const std::string id = InstallId(data);
        return IsInstallId(id) && fs::is_regular_file(fs::symlink_status(data / kInstallIdFile)) &&
               InstallId(data) == id;
    };
    const Case cases[] = {
        {"a link at the temporary name of a solved list", "set.dat.tmp", writeList, true},
        {"a link at the temporary name of the install id", "install-id.new", writeId, true},
        {"a solved list that is a link", "set.dat", writeList, false},
        {"an install id that is a link", "install-id", writeId, false},
        {"a shared picture that is a link", "shared img.png",
         [](const fs::path& data) {
             std::string error;
             return WriteWholeFile(data / "shared img.png", "a picture", error);
         },
         false},
        {"a store that is a link to another SQLite file", "prefs.sqlite",
         [](const fs::path& data) {
             return PreferenceStore::Open(data / "prefs.sqlite") != nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const fs::path data = folder.path / "data";
        fs::create_directories(data);
        const fs::path victim = folder.path / "victim";
        if (std::string(c.planted) == "prefs.sqlite") {
            // Another program's database, which must not get a table of ours.
            auto other = PreferenceStore::Open(victim);
            ASSERT_NE(other, nullptr);
            other->SetString("theirs", "untouched");
        } else {
            std::ofstream(victim) << "someone else's file\n";
        }
        const std::string before = Bytes(victim);
        fs::create_symlink(victim, data / c.planted);
        EXPECT_EQ(c.write(data), c.kept);
        EXPECT_EQ(Bytes(victim), before) << "written through the link";
        EXPECT_TRUE(fs::is_symlink(data / c.planted)) << "the link was replaced or moved";
        if (std::string(c.planted) == "set.dat") {
            const IntListRead read = ReadIntList(data / "set.dat");
            EXPECT_EQ(read.status, IntListRead::Status::damaged);
            std::string error;
            EXPECT_FALSE(SetAsideFile(data / "set.dat", error));
            EXPECT_TRUE(fs::is_symlink(data / "set.dat"));
        }
        for (const auto& entry : fs::directory_iterator(data)) {
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << "a temporary was left: " << entry.path();
        }
    }

    // The data folder itself may be a link, to wherever the user keeps it.
    TempFolder folder;
    fs::create_directories(folder.path / "real");
    fs::create_directory_symlink(folder.path / "real", folder.path / "data");
    EXPECT_TRUE(writeList(folder.path / "data"));
    EXPECT_TRUE(writeId(folder.path / "data"));
    EXPECT_NE(PreferenceStore::Open(folder.path / "data" / "prefs.sqlite"), nullptr);
    EXPECT_EQ(ReadIntList(folder.path / "real" / "set.dat").values,
              (std::vector<std::int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace zalvoria
