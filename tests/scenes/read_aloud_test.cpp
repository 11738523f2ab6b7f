// What each screen reads aloud, through the recording voice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_scenes_test_support.h"
#include "platform/headless/recording_speech.h"
#include "platform/services/language.h"
#include "practice/gameplay_controller.h"
#include "progression/gem_manager.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {
namespace {

using testing::GameScenesTest;

// Puts a recording voice in place of the speech service before a scene is opened, so that each
// test can compare what was said. Tests that need their own questions fill in the options before
// OpenPractice, which hands them to the registration.
class ReadAloudTest : public GameScenesTest {
protected:
    ReadAloudTest() {
        auto voice = std::make_unique<RecordingSpeech>();
        // The plain pointer is taken before the move. Moving the owner leaves the voice where it
        // is, so the pointer stays good for as long as the services keep that voice.
        said = voice.get();
        installed.services.speech = std::move(voice);
    }
    void OpenPractice(const std::string& scene = "practice-add") {
        Register(options);
        Open(scene);
        // Reading aloud is silent with the effects at zero, so the volume is raised before the
        // question is drawn and may be read.
        prefs().SetFloat("Sfx Volume", 1.0f);
        engine.Advance(120);  // the question is drawn
    }
    // Gives an empty text when nothing was said, since back() on an empty list is undefined.
    std::string Last() { return said->lines().empty() ? "" : said->lines().back().text; }
    // Holds the pointer on an object for `frames` frames, then lets go.
    void Hold(const std::string& path, int frames) {
        // The place is taken once, so the release lands where the press did even if the object
        // moves meanwhile.
        const Vec2 at = Find(path).position();
        engine.input().PointerDown(at);
        engine.Advance(frames);
        engine.input().PointerUp(at);
        engine.Advance(2);
    }
    GameplayController& c() { return GameplayController::Instance(); }

    // Read when OpenPractice registers the scenes; a change made after that has no effect until
    // the next call.
    GameOptions options;
    // Owned by the installed services, not by the fixture.
    RecordingSpeech* said;
};

TEST_F(ReadAloudTest, TheSpeakerKeyReadsTheQuestionFromItsNumbers) {
    OpenPractice();
    EXPECT_TRUE(said->lines().empty()) << "nothing is read unasked";
    Tap("Canvas/Board/Read Question");
    EXPECT_EQ(said->Texts(), std::vector<std::string>{"three plus two"});
}

TEST_F(ReadAloudTest, WithReadQuestionsOnEachNewQuestionIsReadOnceItIsDrawn) {
    // Set before the practice opens, so that the first question is read too. The answer to it is
    // 5, from three plus two.
    prefs().SetInt(kReadQuestionsKey, 1);
    OpenPractice();
    EXPECT_EQ(said->Texts(), std::vector<std::string>{"three plus two"});
    Tap("Canvas/Keypad/Key 5");
    Tap("Canvas/Keypad/Check");
    engine.Advance(60);
    Tap("Canvas/Panel Complete/Next");
    engine.Advance(10);
    // Only about a dozen frames have passed since Next, too few for the question to be drawn. The
    // 150 that follow are enough.
    EXPECT_NE(Last(), "five plus two") << "not before it is drawn";
    engine.Advance(150);
    EXPECT_EQ(Last(), "five plus two");
}

TEST_F(ReadAloudTest, TheStepsBoardReadsEachStepItShowsWithItsSignsAndNumbersInWords) {
    OpenPractice();
    // 4 is wrong for three plus two, and the wrong answer is what leads to Show Me How.
    Tap("Canvas/Keypad/Key 4");
    Tap("Canvas/Keypad/Check");
    Tap("Canvas/Show Me How");
    EXPECT_EQ(Last(), "Add the two numbers, one column at a time from the right.");
    Tap("Canvas/Steps/Next");
    const std::string step = Last();
    EXPECT_NE(step.find(" plus "), std::string::npos) << step;
    EXPECT_NE(step.find(" is "), std::string::npos) << step;
    // No digit and no sign may be left over, so every number and operator in the step has been
    // turned into words.
    EXPECT_EQ(step.find_first_of("0123456789+="), std::string::npos) << step;
    Tap("Canvas/Steps/Step By Step");
    EXPECT_EQ(Last(), "Add the ones: three plus two.");
}

TEST_F(ReadAloudTest, TheVerdictAndTheCompletionPanelAreRead) {
    prefs().SetString("Player Username", "Ali");
    OpenPractice();
    Tap("Canvas/Keypad/Key 4");
    Tap("Canvas/Keypad/Check");
    EXPECT_EQ(Last(), "That is wrong. Try again.");
    // Clears the wrong 4, so that 5 alone is checked.
    Tap("Canvas/Keypad/Erase All");
    Tap("Canvas/Keypad/Key 5");
    Tap("Canvas/Keypad/Check");
    engine.Advance(40);
    const std::string panel = Last();
    // The space before the name asks for some word of praise in front of it, without fixing which.
    EXPECT_NE(panel.find(" Ali, your answer is correct!"), std::string::npos) << panel;
    EXPECT_NE(panel.find("You earned one point. First solve! Level one"), std::string::npos)
        << panel;
    EXPECT_EQ(panel.find_first_of("0123456789"), std::string::npos) << "numbers read as words";
}

TEST_F(ReadAloudTest, HelpsQuestionIsReadAsItsPanelOpens) {
    OpenPractice();
    Tap("Canvas/Reveal");
    EXPECT_EQ(Last(), "Show the answer? It costs two gems.");
}

// Covers three ways to speech at once: the automatic reading, the speaker key and the help panel.
// OpenPractice is not used because it would turn the volume up before the question is drawn.
TEST_F(ReadAloudTest, NothingIsReadWithTheEffectsTurnedDown) {
    prefs().SetInt(kReadQuestionsKey, 1);
    Register();
    Open("practice-add");
    prefs().SetFloat("Sfx Volume", 0.0f);
    engine.Advance(120);
    Tap("Canvas/Board/Read Question");
    Tap("Canvas/Reveal");
    EXPECT_TRUE(said->lines().empty());
}

TEST_F(ReadAloudTest, AQuestionThatCannotBePlayedSaysWhy) {
    const auto file = installed.folder.path / "below-zero.txt";
    // The unnamed stream is closed at the end of this statement, so the whole line is on disk
    // before the practice reads the file.
    std::ofstream(file) << "4 - 9 = -5\n";
    options.setFile = file;
    OpenPractice("practice-minus");
    ASSERT_TRUE(Find("Canvas/Panel Cannot Play").activeInHierarchy());
    const std::string why = Last();
    EXPECT_EQ(why.rfind("This question cannot be played. ", 0), 0u) << why;
    // A reason has to follow the opening sentence, which alone would pass the check above.
    EXPECT_GT(why.size(), std::string("This question cannot be played. ").size());
    EXPECT_EQ(why.find_first_of("0123456789"), std::string::npos) << why;
}

TEST_F(ReadAloudTest, AKeyHeldForHalfASecondSaysItsNameAndDoesNotType) {
    OpenPractice();
    struct Case {
        const char* key;
        const char* name;
    };
    for (const Case& k :
         {Case{"Key 7", "seven"}, Case{"Key .", "point"}, Case{"Erase One", "erase"},
          Case{"Check", "check"}, Case{"Backward Typing", "units first"}}) {
        // At sixty frames a second half a second is 30 frames, so 31 is just past it. The short
        // press further down stays at 10.
        Hold(std::string("Canvas/Keypad/") + k.key, 31);
        EXPECT_EQ(Last(), k.name) << k.key;
    }
    // Had the holds typed as well, the 7 or the point would be found here.
    EXPECT_EQ(c().typed.text, "") << "nothing was typed";
    EXPECT_EQ(Text("Canvas/Result"), "result") << "and nothing checked";
    // A short press types, and says nothing.
    const std::size_t before = said->lines().size();
    Hold("Canvas/Keypad/Key 7", 10);
    EXPECT_EQ(c().typed.text, "7");
    EXPECT_EQ(said->lines().size(), before);
}

// Held in another language, a digit key gives its voice the digit and a key of words its
// catalogue name; the Chinese voice, which reads only numbers, says the digits alone.
TEST_F(ReadAloudTest, AKeyHeldSaysItsNameInTheChildsLanguage) {
    LanguageScope english{Language{}};  // whatever the test chooses ends with it
    struct Case {
        const char* code;
        const char* key;
        const char* said;  // null: nothing
    };
    const Case cases[] = {
        {"de", "Key 7", "7"},      {"de", "Key .", "Komma"},      {"de", "Check", "pr\u00fcfen"},
        {"zh-Hans", "Key 0", "0"}, {"zh-Hans", "Check", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.key);
        std::string error;
        ASSERT_TRUE(UseLanguage(Assets(ZALVORIA_BUILT_ASSETS), c.code, error)) << error;
        // The practice is opened anew for every case, after the language is chosen, so the screen
        // is built in that language.
        OpenPractice();
        // Drops what earlier cases said. Without this the case that expects silence would find
        // their lines.
        said->Clear();
        Hold(std::string("Canvas/Keypad/") + c.key, 31);
        if (c.said) {
            EXPECT_EQ(Last(), c.said);
        } else {
            EXPECT_TRUE(said->lines().empty()) << Last();
        }
    }
}

TEST_F(ReadAloudTest, ALockedQuestionsNoteIsRead) {
    Register();
    Open("levels-add-easy-1");
    // Set by hand, because this test opens a level selection and does not go through OpenPractice.
    prefs().SetFloat("Sfx Volume", 1.0f);
    Tap("Canvas/Levels/Buttons/Level 5");
    // With nothing solved the note sends the child to question one, not to the question just
    // before the fifth.
    EXPECT_EQ(Last(), "Solve question one first");
}

// In each language the question and the steps are read from the catalogue's words and plain
// digits, with the decimal sign the language's voice reads (the Arabic voice drops its own
// sign, so it is given "."), by that language's voice; the Chinese voice, which spells out
// every other character, is given the numbers alone.
TEST_F(ReadAloudTest, EachLanguageReadsAQuestionAndAStepInItsOwnWordsAndDigits) {
    LanguageScope english{Language{}};  // whatever the test chooses ends with it
    // One language and what its voice must be given. English gets its numbers as words, the others
    // as digits. The two Arabic rows expect the same texts, since the digits chosen for the screen
    // must not reach the voice.
    struct Case {
        const char* code;
        bool arabicDigits;
        const char* voice;
        const char* question;
        const char* step;
    };
    const Case cases[] = {
        {"en", false, "en-us", "one point five plus two point three",
         "Add the tenths: five plus three."},
        {"es", false, "es", "1,5 m\u00e1s 2,3", "Suma las d\u00e9cimas: 5 m\u00e1s 3."},
        {"fr", false, "fr", "1,5 plus 2,3", "Additionne les dixi\u00e8mes\u202f: 5 plus 3."},
        {"pt-BR", false, "pt-br", "1,5 mais 2,3", "Some a coluna de d\u00e9cimos: 5 mais 3."},
        {"de", false, "de", "1,5 plus 2,3", "Addiere die Zehntel: 5 plus 3."},
        {"ru", false, "ru", "1,5 \u043f\u043b\u044e\u0441 2,3",
         "\u0421\u043b\u043e\u0436\u0438 \u0434\u0435\u0441\u044f\u0442\u044b\u0435: 5 "
         "\u043f\u043b\u044e\u0441 3."},
        {"id", false, "id", "1,5 tambah 2,3", "Jumlahkan persepuluhan: 5 tambah 3."},
        {"ar", false, "ar", "1.5 \u0632\u064e\u0627\u0626\u0650\u062f 2.3",
         "\u0627\u062c\u0652\u0645\u064e\u0639\u0650 \u0627\u0644\u0623\u064e\u0639\u0652"
         "\u0634\u064e\u0627\u0631: 5 \u0632\u064e\u0627\u0626\u0650\u062f 3."},
        {"ar", true, "ar", "1.5 \u0632\u064e\u0627\u0626\u0650\u062f 2.3",
         "\u0627\u062c\u0652\u0645\u064e\u0639\u0650 \u0627\u0644\u0623\u064e\u0639\u0652"
         "\u0634\u064e\u0627\u0631: 5 \u0632\u064e\u0627\u0626\u0650\u062f 3."},
        {"zh-Hans", false, "cmn", "1.5, 2.3", "5, 3"},
    };
    const auto file = installed.folder.path / "decimal.txt";
    std::ofstream(file) << "1.5 + 2.3 = 3.8\n";
    options.setFile = file;
    OpenPractice();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.arabicDigits ? " with its own digits" : ""));
        std::string error;
        ASSERT_TRUE(UseLanguage(Assets(ZALVORIA_BUILT_ASSETS), c.code, error, c.arabicDigits))
            << error;
        // The scenes are registered once, above. Loading the practice again rebuilds it in the
        // language just chosen and starts with the question unanswered.
        Open("practice-add");
        engine.Advance(180);
        said->Clear();
        Tap("Canvas/Board/Read Question");
        // Stops the test here if nothing was said, before back() is called on an empty list.
        ASSERT_FALSE(said->lines().empty());
        EXPECT_EQ(said->lines().back().text, c.question);
        EXPECT_EQ(said->lines().back().voice, c.voice);
        // 4 is wrong for 1.5 + 2.3 = 3.8, which opens the way to the steps. The first column from
        // the right is the tenths, hence 5 and 3 in each expected step.
        Tap("Canvas/Keypad/Key 4");
        Tap("Canvas/Keypad/Check");
        Tap("Canvas/Show Me How");
        Tap("Canvas/Steps/Step By Step");
        EXPECT_EQ(Last(), c.step);
    }
}

}  // namespace
}  // namespace zalvoria
