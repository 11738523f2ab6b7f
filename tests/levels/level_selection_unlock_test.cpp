#include "levels/level_selection_unlock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "levels_test_support.h"
#include "platform/failing_file_calls.h"

namespace zalvoria {
namespace {

using testing::LevelsTest;
using testing::Screen;

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store alone, as the practice and the competition see it: no screen.
class UnlockStoreTest : public LevelsTest {
protected:
    LevelSelectionUnlock& Store(std::vector<std::int32_t> authored = {}) {
        GameObject& holder = engine.world().Create("Store " + std::to_string(++made_));
        auto& store = holder.AddComponent<LevelSelectionUnlock>();
        store.fileName = kFileName;
        store.playerPrefName = kIndexKey;
        store.levelUnlockData = std::move(authored);
        // Objects made outside a scene build wake when made; load again with the fields set.
        store.Load();
        return store;
    }
    int made_ = 0;
};

TEST_F(UnlockStoreTest, ASolveIsAddedOnceAndIsOnTheDiskWhenTheCallReturns) {
    LevelSelectionUnlock& store = Store();
    store.AddLevelUnlockData(7);
    EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{7}));
    EXPECT_TRUE(store.CheckLevelUnlockData(7));
    EXPECT_FALSE(store.CheckLevelUnlockData(8));

    // Adding it again writes nothing: the file removed behind the store stays removed.
    std::filesystem::remove(DataFile());
    store.AddLevelUnlockData(7);
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(store.levelUnlockData, (std::vector<std::int32_t>{7}));

    // A new store of the same set reads what the first one saved.
    store.AddLevelUnlockData(3);
    EXPECT_EQ(Store().levelUnlockData, (std::vector<std::int32_t>{7, 3}));
}

TEST_F(UnlockStoreTest, TheNextOpenQuestionFollowsTheLastEntryInListOrder) {
    struct Case {
        std::vector<std::int32_t> list;
        std::int32_t next;
    };
    const Case cases[] = {
        {{}, 0}, {{0, 1, 2}, 3}, {{5, 2}, 3}, {{999}, 1000}, {{2147483647}, 2147483647}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        EXPECT_EQ(Store(c.list).NextOpenQuestion(), c.next);
    }
}

TEST_F(UnlockStoreTest, DeletingTheFileKeepsTheListWhichIsWrittenWholeAtTheNextSolve) {
    WriteList({0, 1});
    LevelSelectionUnlock& store = Store();
    store.DeleteLevelUnlockData();
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
    EXPECT_EQ(store.levelUnlockData, (std::vector<std::int32_t>{0, 1}));
    store.AddLevelUnlockData(2);
    EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0, 1, 2}));
}

// A disk that refuses the write, the sync or the rename of the solved list: one line, the file
// keeps the list it had, the solve still counts in this visit, and the next solve the disk takes
// writes the whole list.
TEST_F(UnlockStoreTest, ASolveTheDiskRefusesIsOneLineAndTheFileKeepsWhatItHad) {
    using Kind = testing::FailingFileCalls::Kind;
    for (const Kind kind : {Kind::write, Kind::sync, Kind::rename}) {
        SCOPED_TRACE(int(kind));
        WriteList({0});
        LevelSelectionUnlock& store = Store();
        debugLog().Clear();
        {
            testing::FailingFileCalls calls;
            calls.Fail(kind);
            store.AddLevelUnlockData(1);
            EXPECT_GT(calls.failed, 0);
        }
        EXPECT_EQ(LogCountStartingWith("cannot save the solved list: cannot "), 1);
        EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0}));
        EXPECT_TRUE(store.CheckLevelUnlockData(1));
        store.AddLevelUnlockData(2);
        EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0, 1, 2}));
    }
}

TEST_F(UnlockStoreTest, AMissingFileLeavesTheAuthoredList) {
    EXPECT_EQ(Store({4}).levelUnlockData, (std::vector<std::int32_t>{4}));
    EXPECT_TRUE(LogHas("LevelSelectionUnlock Load"));
}

TEST_F(UnlockStoreTest, ADamagedFileIsSetAsideAndTheSetStartsFromItsAuthoredList) {
    const std::string good = EncodeIntList({0, 1, 2});
    std::string flipped = good;
    flipped[12] = char(flipped[12] ^ 0x04);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"truncated", good.substr(0, 15)},
        {"of another format", "[0, 1, 2]"},
        {"failing its checksum", flipped},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(installed.folder.path);
        std::filesystem::create_directories(installed.folder.path);
        std::ofstream(DataFile(), std::ios::binary) << c.bytes;
        debugLog().Clear();

        LevelSelectionUnlock& store = Store({});
        EXPECT_TRUE(store.levelUnlockData.empty());
        const auto aside = installed.folder.path / "test-set.dat.corrupt-1";
        EXPECT_EQ(ReadFile(aside), c.bytes) << "kept as it was";
        EXPECT_FALSE(std::filesystem::exists(DataFile()));
        EXPECT_EQ(LogCountStartingWith("the solved list " + DataFile().string() + " is damaged"),
                  1);

        // Play goes on: the next solve starts a fresh file and the damaged one stays aside.
        store.AddLevelUnlockData(0);
        EXPECT_EQ(StoredList(), (std::vector<std::int32_t>{0}));
        EXPECT_EQ(ReadFile(aside), c.bytes);
    }
}

TEST_F(UnlockStoreTest, AFileNameThatIsNoPlainNameIsNeverUsedAsAPath) {
    for (const char* name : {"../outside", "a/b", "..", ""}) {
        SCOPED_TRACE(name);
        LevelSelectionUnlock& store = Store();
        store.fileName = name;
        EXPECT_TRUE(store.DataFile().empty());
        store.AddLevelUnlockData(1);
        EXPECT_TRUE(store.CheckLevelUnlockData(1)) << "the solve still counts for this visit";
    }
    EXPECT_FALSE(std::filesystem::exists(installed.folder.path.parent_path() / "outside.dat"));
}

TEST_F(UnlockStoreTest, SetQuestionIndexWritesTheSetsKey) {
    LevelSelectionUnlock& store = Store();
    GameObject& button = engine.world().Create("Level 42");
    button.AddComponent<QuestionIndex>().questionIndex = 41;
    store.SetQuestionIndex(button);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 41);
    EXPECT_TRUE(LogHas("questionIndex = 41"));
    store.SetQuestionIndex(7);
    EXPECT_EQ(prefs().GetInt(kIndexKey), 7);
    // A button without its index changes nothing.
    store.SetQuestionIndex(engine.world().Create("Stray"));
    EXPECT_EQ(prefs().GetInt(kIndexKey), 7);
}

TEST_F(LevelsTest, ALevelButtonRecordsItsQuestionAndLoadsThePractice) {
    Open(Screen{.buttons = 10, .perTab = 5, .tabs = 2});
    GameObject& button = ButtonAt(0);
    ASSERT_TRUE(Input::Tap(button));
    EXPECT_EQ(prefs().GetInt(kIndexKey), 0);
    engine.Advance(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "practice");
    // The store outlives its scene: the practice reads its key after the screen has gone.
    EXPECT_EQ(LevelSelectionUnlock::Instance().playerPrefName, kIndexKey);
    EXPECT_FALSE(LevelSelectionUnlock::Instance().goParentLevelSelection);
}

}  // namespace
}  // namespace zalvoria
