// A class's lessons: checked as set files are, kept offline, gone when the teacher removes them,
// and played under names of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <functional>

#include "game_scenes_test_support.h"
#include "leaderboard/class_outbox.h"
#include "levels/level_selection_unlock.h"
#include "outreach/parent_gate.h"
#include "platform/backend/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/storage/int_list_file.h"
#include "platform/ui/input.h"
#include "practice/sets/question_set_file.h"
#include "scenes/set_catalogue.h"
#include "shell/class_lessons.h"
#include "shell/class_membership.h"
#include "shell/player_progress.h"

namespace zalvoria {
namespace {

namespace fs = std::filesystem;

// Builds an entry as the server would send it. The set key has to be "lesson/" and the id, or the
// check refuses the entry. The question count stays 2 whatever the text holds, so tests that read
// "of 2" on the screen pass two lines.
ClassLessonEntry Lesson(long long id, std::string operation, std::string text,
                        std::string title = "Tens") {
    ClassLessonEntry entry;
    entry.id = id;
    entry.title = std::move(title);
    entry.operation = std::move(operation);
    entry.set = "lesson/" + std::to_string(id);
    entry.text = std::move(text);
    entry.questions = 2;
    return entry;
}

// Puts the game in a class, logged in, with a backend that records each call and answers only when
// the test tells it to. A test can therefore look at a screen before, after or without an answer.
class ClassLessonsTest : public testing::GameScenesTest {
protected:
    ClassLessonsTest() {
        auto made = std::make_unique<RecordingBackend>(/*loggedIn=*/true);
        // Taken before the move below, which leaves `made` empty.
        recorded = made.get();
        installed.services.backend = std::move(made);
        // This preference is what puts the game in a class; with the key deleted the menu sends no
        // request.
        prefs().SetString(ClassMembership::kClassNameKey, "Class 3B");
        Register();
    }

    // Opens `scene` and answers the lessons call it makes with `lessons`.
    void OpenAnswering(const std::string& scene, std::vector<ClassLessonEntry> lessons) {
        Open(scene);
        // An ASSERT that fails here leaves only this helper, not the test that called it. The
        // lessons call has to be the newest request, since the answer goes to the last index.
        ASSERT_FALSE(recorded->requests().empty());
        ASSERT_EQ(recorded->requests().back().call, "class/lessons");
        recorded->AnswerLessons(recorded->requests().size() - 1, std::move(lessons));
        engine.Advance(2);
    }
    // A missing object and a hidden one both count as not shown. Tests that need an object not to
    // be built at all compare Find with nullptr instead.
    bool Shown(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        return o != nullptr && o->activeInHierarchy();
    }
    // Compares whole lines, so a warning logged twice, or worded differently, fails a test that
    // expects one.
    static int LogCount(const std::string& line) {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            n += l == line;
        }
        return n;
    }
    fs::path Kept() const { return installed.folder.path / kClassLessonsFile; }
    // Lesson `id`'s solved list in the class joined now.
    fs::path Progress(long long id) const {
        // The name holds the key of the current class, so the same id gives another path once
        // another class is joined. Keep the returned path if the old file is needed later.
        return installed.folder.path /
               (ClassLessonProgressName(ClassOutbox::ClassKey(), id) + ".dat");
    }
    // Solves the first question of the lessons screen's first lesson, "1 + 1 = 2".
    void SolveFirstQuestion() {
        // Needs the lessons screen open with a lesson in its first row, and leaves the game in the
        // practice scene.
        Tap("Canvas/Lessons/List/Lesson 1");
        Tap("Canvas/Levels/Buttons/Level 1");
        Input::Tap(Find("Canvas/Keypad/Key 2"));
        Input::Tap(Find("Canvas/Keypad/Check"));
        engine.Advance(2);
    }

    // Not owned: the installed services hold the backend, so this is valid only while they do.
    RecordingBackend* recorded = nullptr;
};

TEST_F(ClassLessonsTest, ALessonIsCheckedAsASetFileIsAndRefusedAloneWithAReason) {
    struct Case {
        const char* what;
        ClassLessonEntry entry;
        bool kept;
    };
    // Takes the entry by value, so each case changes its own copy and `sound` stays as it was.
    auto with = [](ClassLessonEntry e, auto change) {
        change(e);
        return e;
    };
    const ClassLessonEntry sound = Lesson(4, "add", "1 + 1 = 2\n2 + 3 = 5");
    // Refused cases should fail for the reason they name. The case of id 0 therefore changes the
    // key to match, and the cases of a bad shipped set clear the text, because questions together
    // with a shipped set are refused by themselves. One line of another operation refuses the
    // whole lesson; it is not just dropped.
    const Case cases[] = {
        {"sound", sound, true},
        {"shipped", with(sound, [](auto& e) { e.text = "", e.shipped = "add/hard-set4"; }), true},
        {"no title", with(sound, [](auto& e) { e.title = ""; }), true},
        {"unreadable", with(sound, [](auto& e) { e.unreadable = "Text is no text"; }), false},
        {"id 0", with(sound, [](auto& e) { e.id = 0, e.set = "lesson/0"; }), false},
        {"another set's key", with(sound, [](auto& e) { e.set = "lesson/5"; }), false},
        {"unknown operation", with(sound, [](auto& e) { e.operation = "../add"; }), false},
        {"another operation's lines", with(sound, [](auto& e) { e.text = "6 - 2 = 4"; }), false},
        {"mixed lines", with(sound, [](auto& e) { e.text = "1 + 1 = 2\n6 - 2 = 4"; }), false},
        {"no questions", with(sound, [](auto& e) { e.text = ""; }), false},
        {"too large", with(sound, [](auto& e) { e.text.assign(kMaxQuestionSetBytes + 1, '1'); }),
         false},
        {"too long a title", with(sound, [](auto& e) { e.title.assign(201, 'a'); }), false},
        {"questions and a shipped set", with(sound, [](auto& e) { e.shipped = "add/easy-set1"; }),
         false},
        {"a shipped set out of the folder",
         with(sound, [](auto& e) { e.text = "", e.shipped = "add/../../secret-set1"; }), false},
        {"a shipped set the game lacks",
         with(sound, [](auto& e) { e.text = "", e.shipped = "add/easy-set4"; }), false},
        {"another operation's shipped set",
         with(sound, [](auto& e) { e.text = "", e.shipped = "minus/easy-set1"; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string reason;
        const auto lesson = CheckClassLesson(c.entry, reason);
        ASSERT_EQ(lesson.has_value(), c.kept) << reason;
        if (lesson) {
            // The two names serve different ends: the progress name carries the class key and
            // belongs to this device's files, while the set key holds only the lesson's id.
            EXPECT_EQ(lesson->progressName, "lesson-" + ClassOutbox::ClassKey() + "-4");
            EXPECT_EQ(lesson->setKey, "lesson/4");
            // The entry claims 2 questions even when it names a shipped set, so the 1000 has to
            // come from that set and not from the entry.
            EXPECT_EQ(lesson->questions, c.entry.shipped.empty() ? 2 : 1000);
            EXPECT_EQ(lesson->title, c.entry.title.empty() ? "Lesson 4" : c.entry.title);
        } else {
            EXPECT_FALSE(reason.empty());
        }
    }
}

TEST_F(ClassLessonsTest, TheMenuShowsTheKeptLessonsOfItsOperationOfflineAndLosesARemovedOne) {
    // One answer carries the lessons of every operation. Of these three the addition menu counts
    // only lesson 4: lesson 5 belongs to subtraction, and lesson 6 calls itself addition but holds
    // a subtraction, so it is refused without harm to the others.
    OpenAnswering("menu-add", {Lesson(4, "add", "1 + 1 = 2\n2 + 3 = 5"),
                               Lesson(5, "minus", "6 - 2 = 4"), Lesson(6, "add", "6 - 2 = 4")});
    EXPECT_TRUE(Shown("Canvas/Class Lessons"));
    EXPECT_EQ(Text("Canvas/Class Lessons"), "Class lessons: 1");
    EXPECT_EQ(LogCount("warning: a class lesson from the server is refused (id 6): the question "
                       "set lesson 6 is a subtraction set; the addition practice cannot play it"),
              1);
    // This menu gets no answer from the server, so lesson 5 shows from the copy kept by the fetch
    // above.
    Open("menu-minus");
    EXPECT_EQ(Text("Canvas/Class Lessons"), "Class lessons: 1");

    // Without the server the kept copy is what shows.
    recorded->SetLoggedIn(false);
    // Counted after logging out, so that the comparison below proves the menu sends nothing
    // without a login.
    const std::size_t calls = recorded->requests().size();
    Open("menu-add");
    EXPECT_EQ(recorded->requests().size(), calls);
    EXPECT_TRUE(Shown("Canvas/Class Lessons"));
    Tap("Canvas/Class Lessons");
    EXPECT_EQ(Active(), "lessons-add");
    EXPECT_EQ(Text("Canvas/Lessons/List/Lesson 1/Title"), "Tens");
    EXPECT_EQ(Text("Canvas/Lessons/List/Lesson 1/Solved"), "0 / 2");
    EXPECT_EQ(engine.world().Find("Canvas/Lessons/List/Lesson 2"), nullptr);

    // The teacher removed lesson 4: the next fetch takes it away, here and in the menu.
    std::ofstream(Progress(4)) << "earned";
    recorded->SetLoggedIn(true);
    // An answer replaces the kept list as a whole. Lesson 4 is gone because it is not in the
    // answer, while lesson 5 stays for the subtraction menu at the end.
    OpenAnswering("lessons-add", {Lesson(5, "minus", "6 - 2 = 4")});
    EXPECT_EQ(Active(), "lessons-add");
    EXPECT_TRUE(Shown("Canvas/Empty"));
    Open("menu-add");
    EXPECT_FALSE(Shown("Canvas/Class Lessons"));
    EXPECT_TRUE(fs::exists(Progress(4))) << "nothing earned is lost";
    Open("menu-minus");
    EXPECT_TRUE(Shown("Canvas/Class Lessons"));
}

TEST_F(ClassLessonsTest, NothingShowsOutOfAClassAndAServerSayingSoForgetsTheKeptLessons) {
    OpenAnswering("menu-add", {Lesson(4, "add", "1 + 1 = 2")});
    ASSERT_TRUE(fs::exists(Kept()));

    // Being told that the game is in no class differs from being offline: offline the kept copy
    // goes on showing, but this error deletes it.
    BackendError notInClass;
    notInClass.kind = BackendError::Kind::final;
    notInClass.error = "NotInClass";
    Open("menu-add");
    recorded->Fail(recorded->requests().size() - 1, notInClass);
    engine.Advance(2);
    EXPECT_FALSE(Shown("Canvas/Class Lessons"));
    EXPECT_FALSE(fs::exists(Kept()));

    // A game in no class asks nothing and shows no lessons, whatever a kept file holds.
    OpenAnswering("menu-add", {Lesson(4, "add", "1 + 1 = 2")});
    // The lessons were fetched again just above, so the file is there when the class name goes.
    // The name alone has to stop the request, the button and the reading of kept lessons.
    prefs().DeleteKey(ClassMembership::kClassNameKey);
    const std::size_t calls = recorded->requests().size();
    Open("menu-add");
    EXPECT_EQ(recorded->requests().size(), calls);
    EXPECT_EQ(engine.world().Find("Canvas/Class Lessons"), nullptr);
    EXPECT_TRUE(KeptClassLessons().empty());
}

TEST_F(ClassLessonsTest, AJoinALeaveOrAStatusOfNoClassForgetsTheKeptLessonsAndOtherStatusKeeps) {
    prefs().SetString("Player Username", "Aisyah");
    // Worked out at each call, so it points to the newest request even after a step in the middle
    // of a case has sent another.
    auto last = [this] { return recorded->requests().size() - 1; };
    // The gate counts its answers from 0 and the buttons are named from 1, so a correct index of 0
    // is "Answer 1".
    auto passGate = [this] {
        auto* gate = Find("Canvas/Parent Gate").GetComponent<ParentGate>();
        Tap("Canvas/Parent Gate/Card/Answer " + std::to_string(gate->correctIndex() + 1));
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool kept;
    };
    // Each action starts with the class/status request still waiting, and has to answer it first.
    // The third goes on through a leave and a join, each behind the parent gate, and ends in a
    // class whose lessons have not been fetched, so nothing may be kept.
    const Case cases[] = {
        {"still in the class", [&] { recorded->AnswerClass(last(), "Class 3B"); }, true},
        {"in no class any more", [&] { recorded->AnswerClass(last(), std::nullopt); }, false},
        {"joined another class",
         [&] {
             recorded->AnswerClass(last(), "Class 3B");
             // The answer needs a frame to bring out the joined card before its Leave button can
             // be tapped.
             engine.Advance(1);
             Tap("Canvas/Class/Card/Joined/Leave");
             passGate();
             recorded->Succeed(last());
             engine.Advance(1);
             // Not kept after the leave, and not after a fetch that came after it either.
             EXPECT_FALSE(fs::exists(Kept()));
             Find("Canvas/Class/Card/Not Joined/Field/Text")
                 .GetComponent<InputField>()
                 ->SetText("KMNPQR");
             Tap("Canvas/Class/Card/Not Joined/Join");
             passGate();
             recorded->AnswerClass(last(), "Class 4C");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left the game in no class or in "Class 4C", so the class is set
        // anew before the lessons are fetched.
        prefs().SetString(ClassMembership::kClassNameKey, "Class 3B");
        OpenAnswering("menu-add", {Lesson(4, "add", "1 + 1 = 2")});
        ASSERT_TRUE(fs::exists(Kept()));
        Open("settings");
        Tap("Canvas/Server/Class");
        ASSERT_EQ(recorded->requests().back().call, "class/status");
        c.act();
        engine.Advance(1);
        EXPECT_EQ(fs::exists(Kept()), c.kept);
    }
}

TEST_F(ClassLessonsTest, ALessonPlaysLikeASetUnderItsOwnKeysAndCountsInNoTotal) {
    OpenAnswering("lessons-add", {Lesson(4, "add", "1 + 1 = 2\n2 + 3 = 5", "Small sums")});
    Tap("Canvas/Lessons/List/Lesson 1");
    EXPECT_EQ(Active(), "class-lesson");
    EXPECT_EQ(Text("Canvas/Header/Title"), "Small sums");
    // One button for each of the lesson's two questions.
    EXPECT_EQ(Find("Canvas/Levels/Buttons").childCount(), 2);
    EXPECT_EQ(engine.world().Find("Canvas/Tabs/Tab 1"), nullptr) << "no tabs for one page";

    Tap("Canvas/Levels/Buttons/Level 1");
    EXPECT_EQ(Active(), "practice-add");
    Input::Tap(Find("Canvas/Keypad/Key 2"));
    Input::Tap(Find("Canvas/Keypad/Check"));
    engine.Advance(2);
    EXPECT_TRUE(fs::exists(Progress(4)));
    // The place in the lesson is stored under the same stem as its solved file, so it is separate
    // for each class and lesson as well.
    EXPECT_EQ(LevelSelectionUnlock::Instance().playerPrefName,
              Progress(4).stem().string() + " Question Index");
    // The class hears of it under the lesson's own key.
    const auto sent = recorded->Calls("class/results");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].classResults.sets.size(), 1u);
    // The server is sent the id's key and not the progress name, whose class key has a meaning
    // only on this device.
    EXPECT_EQ(sent[0].classResults.sets[0].set, "lesson/4");
    ASSERT_EQ(sent[0].classResults.questions.size(), 1u);
    EXPECT_EQ(sent[0].classResults.questions[0].set, "lesson/4");
    for (const char* key : {"add Total Solve Easy", "add Total Solve Easy Set 1",
                            "add Total Solve Intermediate", "add Total Solve Hard"}) {
        // These totals belong to the shipped sets; a solved lesson question must leave them at 0,
        // or the menu would count it.
        EXPECT_EQ(prefs().GetInt(key), 0) << key;
    }
    EXPECT_EQ(prefs().GetInt("player exp"), 1) << "the experience is the player's own";

    // The ways back lead through the lesson to the lessons and the menu, which counts nothing.
    Tap("Canvas/Back");
    EXPECT_EQ(Active(), "class-lesson");
    EXPECT_EQ(Text("Canvas/Total"), "Total Solve : 1 / 2");
    Tap("Canvas/Header/Back");
    EXPECT_EQ(Active(), "lessons-add");
    EXPECT_EQ(Text("Canvas/Lessons/List/Lesson 1/Solved"), "1 / 2");
    Tap("Canvas/Header/Back");
    EXPECT_EQ(Active(), "menu-add");
    // The thousands are parted by a narrow no-break space. The escape takes exactly four hex
    // digits, so the zeros after it are plain text.
    EXPECT_EQ(Text("Canvas/Solved"), "0 / 10\u202f000");

    // A solved list left by a longer lesson of the same number counts only this one's questions.
    std::string error;
    // With two questions only the indexes 0 and 1 exist. 5 and 7 are passed over, which gives "2 /
    // 2" and not "4 / 2".
    ASSERT_TRUE(WriteIntList(Progress(4), {0, 5, 1, 7}, error)) << error;
    Open("lessons-add");
    EXPECT_EQ(Text("Canvas/Lessons/List/Lesson 1/Solved"), "2 / 2");

    // Resetting the progress takes the lesson's too; the class stays.
    ResetPlayerProgress(prefs(), installed.folder.path, GameProgressNames());
    EXPECT_FALSE(fs::exists(Progress(4)));
    EXPECT_EQ(ClassMembership::ClassName(), "Class 3B");
}

TEST_F(ClassLessonsTest, ALessonsProgressStaysWithItsClassAndComesBackWithARejoin) {
    const std::string school = "http://10.0.0.5:8787 ZALV1";
    recorded->SetServiceName(school);
    // The class key follows from the service name and the class name together, so the service name
    // has to be set before this call.
    ClassOutbox::Joined("Class 3B");
    OpenAnswering("lessons-add", {Lesson(4, "add", "1 + 1 = 2\n2 + 3 = 5")});
    SolveFirstQuestion();
    // The path is fixed now, while the first class is joined; Progress(4) gives other paths in the
    // cases below.
    const fs::path earned = Progress(4);
    ASSERT_TRUE(fs::exists(earned));

    // Each server counts its lessons' ids from 1: lesson 4 of another class is another lesson.
    struct Case {
        const char* what;
        std::string service;
        std::string className;
        const char* solved;
    };
    // The first two cases each change one half of what the key is made from, and both have to
    // start from nothing solved. The rejoin comes last, to show that the visits to the other
    // classes left the first list untouched.
    const Case cases[] = {
        {"the same class's name on another server", "http://10.0.0.9:8787 ZALV1", "Class 3B",
         "0 / 2"},
        {"another class on the same server", school, "Class 4C", "0 / 2"},
        {"the same class rejoined", school, "Class 3B", "1 / 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recorded->SetServiceName(c.service);
        ClassOutbox::Joined(c.className);
        OpenAnswering("lessons-add", {Lesson(4, "add", "1 + 1 = 2\n2 + 3 = 5")});
        EXPECT_EQ(Text("Canvas/Lessons/List/Lesson 1/Solved"), c.solved);
        Tap("Canvas/Lessons/List/Lesson 1");
        EXPECT_EQ(Text("Canvas/Total"), std::string("Total Solve : ") + c.solved);
        // The paths may agree only in the rejoined class, the one case where the solved question
        // shows again.
        EXPECT_EQ(Progress(4) == earned, std::string(c.solved) == "1 / 2");
    }
    EXPECT_TRUE(fs::exists(earned));
}

}  // namespace
}  // namespace zalvoria
