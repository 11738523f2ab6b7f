/*
 * Checks that a reset clears what a player has earned and nothing else, and that the server
 * setting accepts only a plain address. The fixture stores the preferences and files of a played
 * game and builds the panels round a parent gate. One test goes through AskToReset, Confirm and
 * the gate's answer, another calls ResetPlayerProgress directly and compares what is gone with
 * what is kept, and the last starts from the server address the fixture stored.
 */
#include "shell/reset_progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "levels/practice_set_choice.h"
#include "outreach/parent_gate.h"
#include "platform/storage/install_id.h"
#include "platform/temp_folder.h"
#include "platform/ui/widgets.h"
#include "shell/leaderboard_server_setting.h"
#include "shell/player_progress.h"
#include "shell_test_support.h"

namespace zalvoria {
namespace {

class ResetProgressTest : public testing::ShellTest {
public:
    ResetProgressTest() {
        // Set before anything is stored, so that the screen's reset works on the same folder the
        // fixture fills.
        services.folders.persistent = folder.path;
        GameObject& screen = world().Create("Settings");
        GameObject& gatePanel = world().Create("Parent Gate", &screen);
        gate = &gatePanel.AddComponent<ParentGate>();
        for (int i = 0; i < 4; ++i) {
            auto& label = world().Create("Answer", &gatePanel).AddComponent<TextLabel>();
            gate->textAnswers.push_back(Ref<TextLabel>(label));
        }
        gatePanel.SetActive(false);
        reset = &screen.AddComponent<ResetProgress>();
        reset->gate = Ref<ParentGate>(*gate);
        // Pairs each panel field with a name, so one loop makes the panels, hides them and fills
        // the fields. They start hidden so that a test can see which step shows them.
        for (auto [field, name] : {std::pair{&reset->panelConfirm, "Confirm"},
                                   std::pair{&reset->panelWrongAnswer, "Wrong Answer"},
                                   std::pair{&reset->panelDone, "Done"}}) {
            GameObject& panel = world().Create(name, &screen);
            panel.SetActive(false);
            *field = Ref<GameObject>(panel);
        }
        StoreAPlayedGame();
    }

    // Progress names as the game makes them: a shipped set's and a set file's.
    static std::string AddEasy1() { return ShippedSetProgressName("add", "easy", 1); }
    static std::string SetFile() { return SetFileProgressName("/home/ayu/my-sums.txt"); }
    static std::vector<std::string> SolvedLists() {
        // One file each for two shipped sets and a set file. ResetPlayerProgress must return this
        // number, so a name added here changes the count expected below.
        return {AddEasy1() + ".dat", ShippedSetProgressName("divide", "hard", 4) + ".dat",
                SetFile() + ".dat"};
    }

    // What a player has after a while: progress, and the things that are not progress.
    void StoreAPlayedGame() {
        PreferenceStore& p = preferences();
        p.SetInt("player exp", 4321);
        p.SetInt("Total Gem", 37);
        p.SetInt("High Score", 900);
        p.SetString("High Score Name", "Aisyah");
        p.SetInt("add Total Solve Easy", 12);
        p.SetInt("add Total Solve Easy Set 1", 12);
        p.SetInt("divide Total Solve Hard Set 4", 3);
        p.SetInt(AddEasy1() + " Question Index", 12);
        // This set has a question index but no solved list, so its key has to go without a file to
        // point to it.
        p.SetInt(ShippedSetProgressName("minus", "hard", 4) + " Question Index", 7);
        p.SetString(AddEasy1() + "12 Result", "correct");
        p.SetInt(SetFile() + " Question Index", 2);
        p.SetString("Player Username", "Aisyah");
        p.SetInt("First Time", 1);
        p.SetFloat("Music Volume", 0.2f);
        p.SetFloat("Sfx Volume", 0.6f);
        p.SetInt("Music Status", 0);
        p.SetString(kServerSettingKey, "http://10.0.0.5:8787");
        p.SetInt("Review Counter", 4);
        p.SetString("Playfab Id", "ABC123");
        for (const std::string& file : SolvedLists()) {
            std::ofstream(folder.path / file) << "solved";
        }
        // Has the same ending as the solved lists and lies in the same folder, which shows that
        // files are not cleared by their ending alone.
        std::ofstream(folder.path / "notes.dat") << "not a solved list";
        // Kept to compare with the id after a reset, which must not turn the player into a new
        // account.
        installId = InstallId(folder.path, &p);
    }

    void AnswerGate(bool right) {
        ASSERT_TRUE(gate->asking());
        gate->Answer(right ? gate->correctIndex() : (gate->correctIndex() + 1) % 4);
    }

    testing::TempFolder folder;
    ParentGate* gate = nullptr;
    ResetProgress* reset = nullptr;
    std::string installId;
};

TEST_F(ResetProgressTest, OnlyTheGatesRightAnswerAfterAYesClearsTheProgress) {
    struct Step {
        const char* name;
        // A plain function pointer, so the steps cannot capture anything and get the fixture as an
        // argument instead. That is why its members are public.
        void (*act)(ResetProgressTest&);
    };
    const Step refusals[] = {
        {"no on the confirmation",
         [](ResetProgressTest& t) {
             t.reset->AskToReset();
             t.reset->Cancel();
         }},
        {"a wrong gate answer",
         [](ResetProgressTest& t) {
             t.reset->AskToReset();
             t.reset->Confirm();
             t.AnswerGate(false);
             EXPECT_TRUE(t.reset->panelWrongAnswer->activeSelf());
         }},
    };
    for (const Step& s : refusals) {
        SCOPED_TRACE(s.name);
        s.act(*this);
        // Checked after each refusal, together with a file, so a reset that touched only one of
        // the two stores would show.
        EXPECT_EQ(preferences().GetInt("player exp"), 4321);
        // Written out in full where the fixture builds the name by a function, so a change in how
        // progress files are named fails here.
        EXPECT_TRUE(std::filesystem::exists(folder.path / "add-easy-set1.dat"));
        EXPECT_FALSE(reset->panelDone->activeSelf());
        EXPECT_FALSE(reset->panelConfirm->activeSelf());
    }
    // The wrong answer above closed the gate for a while. The game time has to pass that wait,
    // with a tenth of a second to spare, before it can ask again.
    Seconds(ParentGate::WaitLeft() + 0.1);
    reset->AskToReset();
    EXPECT_TRUE(reset->panelConfirm->activeSelf());
    // The wrong answer had opened this panel, and asking anew has to hide it.
    EXPECT_FALSE(reset->panelWrongAnswer->activeSelf());
    reset->Confirm();
    EXPECT_TRUE(gate->gameObject().activeSelf());
    AnswerGate(true);
    EXPECT_FALSE(gate->gameObject().activeSelf());
    EXPECT_TRUE(reset->panelDone->activeSelf());
    EXPECT_FALSE(preferences().HasKey("player exp"));
}

TEST_F(ResetProgressTest, AResetClearsWhatWasEarnedAndKeepsTheNameSoundsServerAndInstall) {
    // Three is the number of solved lists removed. The keys cleared from the preferences are not
    // counted.
    EXPECT_EQ(ResetPlayerProgress(preferences(), folder.path), 3);
    PreferenceStore& p = preferences();
    for (const std::string& gone :
         {std::string("player exp"), std::string("High Score"), std::string("High Score Name"),
          std::string("add Total Solve Easy"), std::string("add Total Solve Easy Set 1"),
          std::string("divide Total Solve Hard Set 4"), AddEasy1() + " Question Index",
          ShippedSetProgressName("minus", "hard", 4) + " Question Index", AddEasy1() + "12 Result",
          SetFile() + " Question Index"}) {
        EXPECT_FALSE(p.HasKey(gone)) << gone;
    }
    // The gems are set anew and not removed: 37 becomes 10, while the keys above are gone
    // altogether.
    EXPECT_EQ(p.GetInt("Total Gem"), 10) << "back to the first-start gems";
    EXPECT_EQ(p.GetString("Player Username"), "Aisyah");
    EXPECT_EQ(p.GetInt("First Time"), 1);
    EXPECT_FLOAT_EQ(p.GetFloat("Music Volume"), 0.2f);
    EXPECT_FLOAT_EQ(p.GetFloat("Sfx Volume"), 0.6f);
    EXPECT_EQ(p.GetInt("Music Status"), 0);
    EXPECT_EQ(p.GetString(kServerSettingKey), "http://10.0.0.5:8787");
    EXPECT_EQ(p.GetInt("Review Counter"), 4);
    EXPECT_EQ(p.GetString("Playfab Id"), "ABC123");
    EXPECT_EQ(InstallId(folder.path, &p), installId) << "the same account on the board";
    for (const std::string& file : SolvedLists()) {
        EXPECT_FALSE(std::filesystem::exists(folder.path / file)) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(folder.path / "notes.dat"));
    EXPECT_TRUE(std::filesystem::exists(folder.path / kInstallIdFile));
}

TEST_F(ResetProgressTest, TheServerSettingStoresOnlyAPlainServerAddress) {
    GameObject& o = world().Create("Server");
    auto& setting = o.AddComponent<LeaderboardServerSetting>();
    setting.inputServer = Ref<InputField>(o.AddComponent<InputField>());
    GameObject& status = world().Create("Status");
    setting.textStatus = Ref<TextLabel>(status.AddComponent<TextLabel>());
    // The setting fills its field from the stored address when it starts, so a frame must run
    // before the field is read.
    Frames(1);
    EXPECT_EQ(setting.inputServer->text, "http://10.0.0.5:8787") << "shows the stored one";
    struct Case {
        const char* typed;
        const char* stored;  // nullptr: the key is gone
    };
    const Case cases[] = {
        {"https://scores.school.example:8443/", "https://scores.school.example:8443"},
        {"http://10.0.0.5:8787/../admin", "https://scores.school.example:8443"},
        {"http://x.org/path?q=1", "https://scores.school.example:8443"},
        {"file:///etc/passwd", "https://scores.school.example:8443"},
        {"   ", nullptr},
    };
    // The cases share one setting and their order matters. The first stores its address without
    // the slash at the end, the three refused ones must leave that address in place, and the blank
    // one removes the key.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setting.inputServer->SetText(c.typed);
        setting.Save();
        if (c.stored) {
            EXPECT_EQ(preferences().GetString(kServerSettingKey), c.stored);
        } else {
            EXPECT_FALSE(preferences().HasKey(kServerSettingKey));
        }
        // Whether the address was stored, refused or removed, the player is told something.
        EXPECT_FALSE(setting.textStatus->text.empty());
    }
}

}  // namespace
}  // namespace zalvoria
