// The reading screen: reading questions aloud, the face of the letters and the text size, kept
// as settings, and what they change on the other screens.
#include <gtest/gtest.h>

#include <string>

#include "game_scenes_test_support.h"
#include "platform/core/tree_walk.h"
#include "platform/ui/letters.h"
#include "shell/player_progress.h"
#include "shell/reading_settings.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

// Each helper looks its object up again at every call, so it reads the screen as it stands after a
// choice, and no pointer has to outlive a change of scene.
class ReadingSettingsTest : public GameScenesTest {
protected:
    // The path must name an object that has a Button of its own, as the result is used without a
    // null check.
    bool Clickable(const std::string& path) {
        return Find(path).GetComponent<Button>()->Clickable();
    }
    // The label may sit on a child, so the path of a key works here as well as the path of a plain
    // text.
    float FontSize(const std::string& path) {
        return Find(path).GetComponentInChildren<TextLabel>()->fontSize;
    }
};

TEST_F(ReadingSettingsTest, EachChoiceIsStoredAndTheScreenComesBackInIt) {
    Register();
    Open("reading");
    EXPECT_EQ(Text("Canvas/Read Aloud/Read Questions"), "Read questions to me: off");
    EXPECT_FALSE(Clickable("Canvas/Letters/Plain")) << "the plain face is chosen at first";
    EXPECT_FALSE(Clickable("Canvas/Text Size/Normal"));
    // Measured before any choice is made, as the base for the growth checked at the end.
    const float normal = FontSize("Canvas/Letters/Sample");

    Tap("Canvas/Read Aloud/Read Questions");
    EXPECT_EQ(prefs().GetInt(kReadQuestionsKey), 1);
    EXPECT_EQ(Text("Canvas/Read Aloud/Read Questions"), "Read questions to me: on");

    Tap("Canvas/Letters/Andika");
    engine.Advance(60);
    EXPECT_EQ(prefs().GetInt(kLettersKey), 1);
    EXPECT_EQ(Active(), "reading");
    EXPECT_FALSE(Clickable("Canvas/Letters/Andika"));
    EXPECT_TRUE(Clickable("Canvas/Letters/Plain"));
    // The stored number alone would not show that the choice reached the screen; the draw list
    // carries the face the frame is drawn in.
    EXPECT_EQ(BuildDrawList(engine.world(), {}).letters, Letters::andika);

    Tap("Canvas/Text Size/Larger");
    engine.Advance(60);
    EXPECT_EQ(prefs().GetInt(kTextSizeKey), 2);
    EXPECT_FALSE(Clickable("Canvas/Text Size/Larger"));
    // A bound rather than an exact size: a normal size of 40 would have to grow past 50.
    EXPECT_GT(FontSize("Canvas/Letters/Sample"), normal * 1.25f);
    EXPECT_EQ(Text("Canvas/Read Aloud/Read Questions"), "Read questions to me: on");
}

TEST_F(ReadingSettingsTest, ResettingTheProgressKeepsTheReadingSettings) {
    prefs().SetInt(kReadQuestionsKey, 1);
    prefs().SetInt(kLettersKey, 2);
    prefs().SetInt(kTextSizeKey, 1);
    // Stands for the progress: its removal proves that the reset ran, so the three settings did
    // not stay merely because nothing happened.
    prefs().SetInt("player exp", 40);
    ResetPlayerProgress(prefs(), installed.folder.path);
    EXPECT_FALSE(prefs().HasKey("player exp"));
    EXPECT_EQ(prefs().GetInt(kReadQuestionsKey), 1);
    EXPECT_EQ(prefs().GetInt(kLettersKey), 2);
    EXPECT_EQ(prefs().GetInt(kTextSizeKey), 1);
}

// The larger size grows the keys and the panels' text; the question board keeps its size, and
// its numbers stand in digit cells in every face.
TEST_F(ReadingSettingsTest, TheLargerSizeGrowsKeysAndPanelsButNotTheQuestionBoard) {
    Register();
    Open("practice-add");
    engine.Advance(120);
    const float key = FontSize("Canvas/Keypad/Key 7");
    const float cost = FontSize("Canvas/Panel Solve/Cost");
    std::vector<float> board;
    // Collects the sizes of the visible labels in the order of the walk, checking the digit cells
    // on the way; labels under an object named "Sign" are exempt.
    auto boardSizes = [&] {
        std::vector<float> sizes;
        WalkTree(Find("Canvas/Board"), [&](GameObject& o) {
            if (auto* label = o.GetComponent<TextLabel>(); label && o.activeInHierarchy()) {
                sizes.push_back(label->fontSize);
                EXPECT_TRUE(label->digitCells || o.parent()->name == "Sign") << o.Path();
            }
        });
        return sizes;
    };
    board = boardSizes();
    // Two empty lists would compare as equal below, so the board must have shown some text first.
    ASSERT_FALSE(board.empty());

    // Both settings are stored before the scene is opened again, so the second reading is of a
    // screen opened under them.
    prefs().SetInt(kTextSizeKey, 2);
    prefs().SetInt(kLettersKey, 2);
    Open("practice-add");
    engine.Advance(120);
    EXPECT_GT(FontSize("Canvas/Keypad/Key 7"), key * 1.15f);
    EXPECT_GT(FontSize("Canvas/Panel Solve/Cost"), cost * 1.15f);
    // Compares the whole lists, so a label more, a label less or a changed order fails as well as
    // a changed size.
    EXPECT_EQ(boardSizes(), board);
}

}  // namespace
}  // namespace zalvoria
