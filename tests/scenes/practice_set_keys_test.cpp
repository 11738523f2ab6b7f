// Every set keeps its progress under names of its own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "game_scenes_test_support.h"
#include "levels/level_selection_unlock.h"
#include "levels/practice_set_choice.h"
#include "scenes/set_catalogue.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

TEST_F(GameScenesTest, NoTwoShippedSetsShareAKeyOrAFile) {
    // File names, question keys and scene names share one set, so a clash between two kinds is
    // caught as well. The second part of insert's result is false for a name already present.
    std::set<std::string> names;
    int sets = 0;
    for (const Operators op : kOperations) {
        for (const Difficulty d : kDifficulties) {
            for (int s = 1; s <= PlayerprefManager::SetCount(d); ++s) {
                const SetRecord r = ShippedSet(op, d, s);
                EXPECT_FALSE(r.setText.empty()) << r.fileName;
                EXPECT_TRUE(names.insert(r.fileName).second) << r.fileName;
                EXPECT_TRUE(names.insert(r.questionIndexKey).second) << r.questionIndexKey;
                EXPECT_TRUE(names.insert(r.levelSceneName).second) << r.levelSceneName;
                ++sets;
            }
        }
    }
    // Four operations with ten sets each.
    EXPECT_EQ(sets, 40);
}

TEST_F(GameScenesTest, ASetFileKeepsItsProgressApartFromShippedSetsAndOtherFiles) {
    namespace fs = std::filesystem;
    // Both files have the same name and content, so only their folders can tell them apart.
    const fs::path one = installed.folder.path / "mine" / "easy-set1.txt";
    const fs::path two = installed.folder.path / "yours" / "easy-set1.txt";
    for (const fs::path& file : {one, two}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "1 + 1 = 2\n2 + 2 = 4";
    }
    const std::string a = SetFileProgressName(one);
    const std::string b = SetFileProgressName(two);
    EXPECT_NE(a, b) << "same name, other folder";
    // A detour through the parent folder leads to the same file and must give the same name, or
    // one file's progress would be split in two.
    EXPECT_EQ(
        a, SetFileProgressName(installed.folder.path / "mine" / ".." / "mine" / "easy-set1.txt"));
    EXPECT_EQ(a.rfind("set-easy-set1-", 0), 0u) << a;
    // The progress name becomes part of a file name in the persistent folder, so no separator of
    // the path may be left in it.
    EXPECT_EQ(SetFileProgressName("/tmp/a b/../x\u00e9/\u2603 set.txt").find('/'),
              std::string::npos);

    GameOptions options;
    options.setFile = one;
    Register(options);
    Open("practice-add");
    EXPECT_EQ(LevelSelectionUnlock::Instance().playerPrefName, a + " Question Index");
    // The file's first question is 1 + 1, so key 2 and Check solve it.
    Input::Tap(Find("Canvas/Keypad/Key 2"));
    Input::Tap(Find("Canvas/Keypad/Check"));
    EXPECT_TRUE(fs::exists(installed.folder.path / (a + ".dat")));
    EXPECT_FALSE(fs::exists(installed.folder.path / "add-easy-set1.dat"));
    // Solving a question from a set file must touch neither the shipped sets' places nor the
    // solved totals.
    for (const char* key : {"add-easy-set1 Question Index", "easy-set1 Question Index",
                            "add Total Solve Easy Set 1", "add Total Solve Easy"}) {
        EXPECT_FALSE(prefs().HasKey(key)) << key;
    }
    EXPECT_EQ(prefs().GetInt("player exp"), 1) << "the experience is the player's own";
    // Its way back is the operation's menu.
    Tap("Canvas/Back");
    EXPECT_EQ(Active(), "menu-add");
}

TEST_F(GameScenesTest, ThePracticeOpenedDirectlyPlaysTheFirstEasySetUnderThatSetsKeys) {
    Register();
    // Places count from 0, so 4 opens as Question 5. It is stored for addition alone, and division
    // still starts at Question 1.
    prefs().SetInt("add-easy-set1 Question Index", 4);
    Open("practice-divide");
    EXPECT_EQ(LevelSelectionUnlock::Instance().playerPrefName, "divide-easy-set1 Question Index");
    EXPECT_EQ(Text("Canvas/Header/Question Label"), "Question 1") << "addition's place is its own";
    Open("practice-add");
    EXPECT_EQ(Text("Canvas/Header/Question Label"), "Question 5");
    // No level was chosen on the way in, yet back leads to the level selection of the first easy
    // set, the one being played.
    Tap("Canvas/Back");
    EXPECT_EQ(Active(), "levels-add-easy-1");
}

}  // namespace
}  // namespace zalvoria
