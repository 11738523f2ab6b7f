/*
 * Drives ClassOutbox against a backend that only records requests, so each test decides when and
 * how a batch is answered. Solves kept while in a class wait in the preference store until they
 * are sealed into a batch and sent as "class/results". A test answers a recorded request with
 * Succeed or Fail, then advances the engine a frame before it looks at what is waiting, sealed or
 * sent next. The preference file lies in a temp folder outside GameRun, which is how one test can
 * end a run and start another on the same data.
 */
#include "leaderboard/class_outbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/backend/recording_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

// The calendar returns this fixed value, so a batch's lastActive can be compared exactly.
constexpr long long kToday = 1'780'000'000;

// One run of the game over a preference file that outlives it, with a recording service.
struct GameRun {
    Services services;
    // Not owned: services.backend holds the object, so this pointer is good only as long as that
    // backend is.
    RecordingBackend* recorded = nullptr;
    std::unique_ptr<ServicesScope> scope;
    std::unique_ptr<Engine> engine;
    explicit GameRun(const std::filesystem::path& file, bool loggedIn = true) {
        services.preferences = PreferenceStore::Open(file);
        auto backend = std::make_unique<RecordingBackend>(loggedIn);
        // Taken before the move, which leaves `backend` empty.
        recorded = backend.get();
        services.backend = std::move(backend);
        services.calendar = [] { return kToday; };
        scope = std::make_unique<ServicesScope>(services);
        engine = std::make_unique<Engine>();
    }
    ~GameRun() {
        // The engine goes first, while the services it was built under are still in scope.
        engine.reset();
        scope.reset();
    }
    std::vector<RecordingBackend::Request> Sent() const { return recorded->Calls("class/results"); }
    // Indexes all recorded requests, not just those Sent() filters out, because Fail and Succeed
    // are given this index. At least one request must have been recorded.
    std::size_t Last() const { return recorded->requests().size() - 1; }
};

ClassSolve Solve(const std::string& line, int wrongTries = 0, bool help = false,
                 bool steps = false) {
    // The two 3s come back as `solved` and `questionIndex` in the batch's set entry.
    return ClassSolve{"add-easy-set1", line, wrongTries, help, steps, 3, 3, ""};
}

BackendError Failure(BackendError::Kind kind, const std::string& name = "") {
    BackendError e;
    e.kind = kind;
    e.error = name;
    // A nameless error still gets a report, which the table test below prints in its trace.
    e.report = name.empty() ? "no answer" : name;
    return e;
}

TEST(ClassOutbox, NothingIsKeptOrSentInNoClassAndJoiningOrLeavingDropsWhatWaits) {
    testing::TempFolder folder;
    // Logged out, so the solve kept after joining stays in the queue to be counted instead of
    // going out at once.
    GameRun run(folder.path / "prefs.sqlite", /*loggedIn=*/false);
    ClassOutbox::KeepSolve(Solve("3 + 2 = 5"));
    ClassOutbox::KeepTotals();
    EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 0);
    EXPECT_FALSE(ClassOutbox::Sealed());
    // Looks in the store itself: outside a class not even an empty outbox is written.
    EXPECT_FALSE(run.services.preferences->HasKey("Class Outbox"));

    ClassOutbox::Joined("Class 3B");
    ClassOutbox::KeepSolve(Solve("3 + 2 = 5"));
    EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 1) << "offline, it waits";
    ClassOutbox::Left();
    EXPECT_EQ(ClassOutbox::ClassName(), "");
    EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 0);

    // With the login back, anything left over could go out, so both a flush and a fresh solve are
    // tried.
    run.recorded->SetLoggedIn(true);
    ClassOutbox::SendWaiting();
    ClassOutbox::KeepSolve(Solve("5 + 2 = 7"));
    EXPECT_TRUE(run.Sent().empty()) << "nothing after leaving";
}

TEST(ClassOutbox, ABatchIsSentAgainUnderItsIdUntilAnsweredAndOutlastsARestart) {
    testing::TempFolder folder;
    const auto prefs = folder.path / "prefs.sqlite";
    std::string firstId;
    {
        GameRun run(prefs);
        // Stored before the solve, because the batch it starts is expected to carry both totals.
        run.services.preferences->SetInt("player exp", 12);
        run.services.preferences->SetInt("High Score", 40);
        ClassOutbox::Joined("Class 3B");
        ClassOutbox::KeepSolve(Solve("5 + 2 = 7", 2, false, true));
        ASSERT_EQ(run.Sent().size(), 1u);
        const ClassResults batch = run.Sent()[0].classResults;
        // Kept outside the block so that the id can be compared again after the restart.
        firstId = batch.batchId;
        EXPECT_EQ(firstId.size(), 32u);
        EXPECT_EQ(batch.experience, 12);
        EXPECT_EQ(batch.highScore, 40);
        ASSERT_EQ(batch.sets.size(), 1u);
        EXPECT_EQ(batch.sets[0].set, "add/easy-set1");
        EXPECT_EQ(batch.sets[0].solved, 3);
        EXPECT_EQ(batch.sets[0].questionIndex, 3);
        EXPECT_EQ(batch.sets[0].lastActive, kToday);
        ASSERT_EQ(batch.questions.size(), 1u);
        EXPECT_EQ(batch.questions[0].line, "5 + 2 = 7");
        EXPECT_EQ(batch.questions[0].wrongTries, 2);
        EXPECT_FALSE(batch.questions[0].help);
        EXPECT_TRUE(batch.questions[0].steps);

        // While it is on the wire the next solve waits apart.
        ClassOutbox::KeepSolve(Solve("5 + 3 = 8", 0, true));
        EXPECT_EQ(run.Sent().size(), 1u);
        run.recorded->Fail(run.Last(), Failure(BackendError::Kind::network));
        run.engine->Advance(1);
        ClassOutbox::SendWaiting();
        ASSERT_EQ(run.Sent().size(), 2u);
        EXPECT_EQ(run.Sent()[1].classResults.batchId, firstId) << "the same batch, the same id";
        // Still one question: the second solve is not folded into the sealed batch, so an id
        // stands for the same contents on every try.
        EXPECT_EQ(run.Sent()[1].classResults.questions.size(), 1u);
        // The game stops before the answer comes.
    }
    // The first run has ended, so the batch can only come from the preference file. This run has
    // its own recorder, and Sent() counts from zero again.
    GameRun again(prefs);
    ClassOutbox::SendWaiting();
    ASSERT_EQ(again.Sent().size(), 1u);
    EXPECT_EQ(again.Sent()[0].classResults.batchId, firstId);
    // Success clears the sealed batch and sends the next one without another SendWaiting.
    again.recorded->Succeed(again.Last());
    again.engine->Advance(1);
    ASSERT_EQ(again.Sent().size(), 2u) << "what waited goes once the first is answered";
    const ClassResults next = again.Sent()[1].classResults;
    EXPECT_NE(next.batchId, firstId);
    ASSERT_EQ(next.questions.size(), 1u);
    EXPECT_EQ(next.questions[0].line, "5 + 3 = 8");
    EXPECT_TRUE(next.questions[0].help);
    again.recorded->Succeed(again.Last());
    again.engine->Advance(1);
    EXPECT_FALSE(ClassOutbox::Sealed());
    EXPECT_EQ(ClassOutbox::QuestionsWaiting(), 0);
    ClassOutbox::SendWaiting();
    EXPECT_EQ(again.Sent().size(), 2u) << "nothing is sent twice";
}

TEST(ClassOutbox, AFailedBatchWaitsDropsOrEndsTheClassByWhatTheServerSaid) {
    struct Case {
        BackendError error;
        bool batchKept;
        bool stillInClass;
    };
    // Network, server and throttled errors keep the batch for another try. A final error drops it,
    // and "NotInClass" also ends the class.
    const Case cases[] = {
        {Failure(BackendError::Kind::network), true, true},
        {Failure(BackendError::Kind::server), true, true},
        {Failure(BackendError::Kind::throttled), true, true},
        {Failure(BackendError::Kind::final, "InvalidParams"), false, true},
        {Failure(BackendError::Kind::final, "NotInClass"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.report + " " + std::to_string(int(c.error.kind)));
        testing::TempFolder folder;
        GameRun run(folder.path / "prefs.sqlite");
        run.services.folders.persistent = folder.path;
        ClassOutbox::Joined("Class 3B");
        const std::filesystem::path lessons = folder.path / kClassLessonsFile;
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // the outbox may remove it.
        std::ofstream(lessons) << R"({"Lessons": []})";
        ClassOutbox::KeepSolve(Solve("3 + 2 = 5"));
        // The first solve is already on the wire, so this one waits. The failure therefore meets
        // one sealed batch and one waiting question.
        ClassOutbox::KeepSolve(Solve("5 + 2 = 7"));
        run.recorded->Fail(run.Last(), c.error);
        run.engine->Advance(1);
        EXPECT_EQ(ClassOutbox::Sealed().has_value(), c.batchKept);
        EXPECT_EQ(ClassOutbox::InClass(), c.stillInClass);
        // After "InvalidParams" the second solve still waits unsealed: a failure, unlike a
        // success, does not send the next batch by itself.
        EXPECT_EQ(ClassOutbox::QuestionsWaiting(), c.stillInClass ? 1 : 0);
        EXPECT_EQ(std::filesystem::exists(lessons), c.stillInClass) << "the class's lessons";
    }
}

TEST(ClassOutbox, ALongWaitGoesOutInBatchesTheServerTakes) {
    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite", /*loggedIn=*/false);
    ClassOutbox::Joined("Class 3B");
    // Fifty over the limit gives one full batch and a second one of 50.
    const int solves = ClassOutbox::kMostQuestions + 50;
    for (int i = 0; i < solves; ++i) {
        ClassOutbox::KeepSolve(Solve(std::to_string(i) + " + 1 = " + std::to_string(i + 1)));
    }
    run.recorded->SetLoggedIn(true);
    ClassOutbox::SendWaiting();
    ASSERT_EQ(run.Sent().size(), 1u);
    EXPECT_EQ(int(run.Sent()[0].classResults.questions.size()), ClassOutbox::kMostQuestions);
    EXPECT_EQ(run.Sent()[0].classResults.questions[0].line, "0 + 1 = 1") << "oldest first";
    run.recorded->Succeed(run.Last());
    run.engine->Advance(1);
    ASSERT_EQ(run.Sent().size(), 2u);
    EXPECT_EQ(run.Sent()[1].classResults.questions.size(), 50u);
    // No solve came after the first batch was sealed, so there is no newer progress to report for
    // the set.
    EXPECT_EQ(run.Sent()[1].classResults.sets.size(), 0u) << "the set went with the first";
}

TEST(ClassOutbox, KeysAndLinesAreMadeFitForTheServer) {
    // Only the first dash becomes a slash, spaces become underscores and the key is cut at 80
    // characters: "set-my sums-00ff" gives "set/my_sums-00ff".
    const std::pair<std::string, std::string> keys[] = {
        {"add-easy-set1", "add/easy-set1"},
        {"lesson-12", "lesson/12"},
        {"set-my sums-00ff", "set/my_sums-00ff"},
        {"plain", "plain"},
        {std::string(100, 'a'), std::string(80, 'a')},
    };
    for (const auto& [name, key] : keys) {
        EXPECT_EQ(ClassSetKey(name), key) << name;
    }

    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite", /*loggedIn=*/false);
    ClassOutbox::Joined("Class 3B");
    // A lesson's solves go under its own key, whatever its progress is named.
    ClassSolve lesson = Solve("1 + 1 = 2");
    lesson.set = "lesson-0123456789abcdef-12";
    // An explicit key wins over the one derived from `set`, which would have been
    // "lesson/0123456789abcdef-12".
    lesson.key = "lesson/12";
    ClassOutbox::KeepSolve(lesson);
    // Outer whitespace is trimmed, an inner tab becomes a space, a byte that is not valid UTF-8
    // becomes "?" and the line is cut at 120. The two-byte division sign is valid and stays.
    const std::pair<std::string, std::string> lines[] = {
        {"  7 + 5 = 12\r", "7 + 5 = 12"},
        {"7\t+ 5 = 12", "7 + 5 = 12"},
        {"1 % 2\n", "1 % 2"},
        {"12 \xc3\xb7 4 = 3", "12 \xc3\xb7 4 = 3"},
        {"12 \xff 4", "12 ? 4"},
        {std::string(130, '9'), std::string(120, '9')},
    };
    for (const auto& [line, kept] : lines) {
        ClassOutbox::KeepSolve(Solve(line));
    }
    ClassOutbox::KeepSolve(Solve(" \t "));  // nothing to name the question by: the set only
    run.recorded->SetLoggedIn(true);
    ClassOutbox::SendWaiting();
    ASSERT_EQ(run.Sent().size(), 1u);
    const ClassResults batch = run.Sent()[0].classResults;
    ASSERT_EQ(batch.sets.size(), 2u);
    EXPECT_EQ(batch.sets[0].set, "lesson/12");
    EXPECT_EQ(batch.sets[1].set, "add/easy-set1");
    // One lesson solve and the six lines make seven; the blank line adds no question.
    ASSERT_EQ(batch.questions.size(), std::size(lines) + 1);
    EXPECT_EQ(batch.questions[0].set, "lesson/12");
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        // Shifted by one because question 0 is the lesson's.
        EXPECT_EQ(batch.questions[i + 1].line, lines[i].second) << lines[i].first;
    }
}

TEST(ClassOutbox, AClassKeyTellsClassesOnEveryServerApartAndOutlastsARename) {
    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite");
    const std::string school = "http://10.0.0.5:8787 ZALV1";
    const std::string other = "http://10.0.0.9:8787 ZALV1";
    const std::string key = ClassOutbox::ClassKeyOf(school, "Class 3B");
    // Hex digits only, so a key can be used as a file or folder name whatever the class is called.
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(key.size(), 16u);
    struct Case {
        const char* what;
        std::string service;
        std::string className;
        bool same;
    };
    // "ZALV1" with "Class 3B" and "ZALV1C" with "lass 3B" both join to "ZALV1Class 3B", so a key
    // made from the plain joined text would confuse the two classes.
    const Case cases[] = {
        {"the same class rejoined", school, "Class 3B", true},
        {"the same name on another server", other, "Class 3B", false},
        {"another class on the same server", school, "Class 4C", false},
        {"names that run together", "http://10.0.0.5:8787 ZALV1C", "lass 3B", false},
        {"a name that would leave the folder", school, "../../x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before joining, since the key is made from the service name in force at that moment.
        run.recorded->SetServiceName(c.service);
        ClassOutbox::Joined(c.className);
        const std::string joined = ClassOutbox::ClassKey();
        EXPECT_EQ(joined, ClassOutbox::ClassKeyOf(c.service, c.className));
        EXPECT_EQ(joined == key, c.same);
        EXPECT_EQ(joined.find_first_not_of("0123456789abcdef"), std::string::npos);
    }

    // The teacher renames the class: the game is still in it, under the same key.
    run.recorded->SetServiceName(school);
    ClassOutbox::Joined("Class 3B");
    // Writes the name alone, without Joined, so the stored key stays as it was.
    run.services.preferences->SetString(ClassOutbox::kClassNameKey, "Class 3B (2027)");
    EXPECT_EQ(ClassOutbox::ClassKey(), key);
    // A class joined before keys were kept gets the key of its name, and keeps it.
    run.services.preferences->DeleteKey(ClassOutbox::kClassKeyKey);
    // The key now comes from the new name and so differs from `key`; the next line checks that
    // reading it also stored it.
    EXPECT_EQ(ClassOutbox::ClassKey(), ClassOutbox::ClassKeyOf(school, "Class 3B (2027)"));
    EXPECT_TRUE(run.services.preferences->HasKey(ClassOutbox::kClassKeyKey));
    ClassOutbox::Left();
    EXPECT_FALSE(run.services.preferences->HasKey(ClassOutbox::kClassKeyKey));
}

}  // namespace
}  // namespace zalvoria
