/*
 * Turns the lesson entries a server lists into lessons the game can play, and keeps the accepted
 * entries in a file for later starts. An entry travels from FetchClassLessons to KeepClassLessons,
 * which checks it, writes the entries that passed and returns the lessons made from them.
 * KeptClassLessons reads that file back and runs the same checks again, so a lesson's text and
 * question count are worked out anew at each read. The class name gates both fetching and reading:
 * without one, neither does anything. The lesson chosen for play is held apart from the file, in
 * one variable of this unit.
 */
#include "shell/class_lessons.h"

#include <array>
#include <memory>
#include <utility>

#include "levels/playerpref_manager.h"
#include "levels/practice_set_choice.h"
#include "platform/backend/reply_envelope.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/file_write.h"
#include "practice/sets/question_line.h"
#include "practice/sets/question_set_file.h"
#include "practice/sets/set_operation.h"
#include "shell/class_membership.h"

namespace zalvoria {

namespace {

// The names are the spelling an entry's operation must have, and also the first part of a shipped
// set's name, as in "add/easy-set1".
constexpr std::array<std::pair<const char*, Operators>, 4> kOperationNames = {{
    {"add", Operators::add},
    {"minus", Operators::minus},
    {"multiply", Operators::multiply},
    {"divide", Operators::divide},
}};
// Read by the same index as kDifficultyOrder below, so the two must keep the same order and
// length; otherwise a name would be tried against another difficulty's set count.
constexpr std::array<const char*, 3> kDifficultyNames = {"easy", "intermediate", "hard"};
constexpr std::array<Difficulty, 3> kDifficultyOrder = {Difficulty::easy, Difficulty::intermediate,
                                                        Difficulty::hard};

// The match is exact and minds upper case: "add" is found, "Add" gives nullopt.
std::optional<Operators> OperationNamed(const std::string& name) {
    for (const auto& [folder, operators] : kOperationNames) {
        if (name == folder) {
            return operators;
        }
    }
    return std::nullopt;
}

// The asset of a shipped set named "<op>/<difficulty>-set<n>", made only from names the game
// knows: nothing of the name itself reaches the path.
std::optional<std::string> ShippedLessonAsset(const std::string& shipped,
                                              const std::string& operation) {
    // Builds each name the operation can have and compares it whole. For "add/easy-set1" with
    // operation "add", the first round (d = 0, set = 1) matches; "minus/easy-set1" with operation
    // "add" never does, so a lesson cannot borrow another operation's set.
    for (std::size_t d = 0; d < kDifficultyNames.size(); ++d) {
        // Sets are numbered from 1, so the count itself is still a valid number.
        for (int set = 1; set <= PlayerprefManager::SetCount(kDifficultyOrder[d]); ++set) {
            if (shipped == operation + "/" + kDifficultyNames[d] + "-set" + std::to_string(set)) {
                return ShippedSetAsset(operation, kDifficultyNames[d], set);
            }
        }
    }
    return std::nullopt;
}

// An empty path means there is no persistent folder; callers test for it before touching the disk.
std::filesystem::path KeptFile() {
    const std::filesystem::path& folder = services().folders.persistent;
    return folder.empty() ? std::filesystem::path() : folder / kClassLessonsFile;
}

std::optional<ClassLesson> chosen;

}  // namespace

std::string ClassLessonProgressName(const std::string& classKey, long long id) {
    return "lesson-" + classKey + "-" + std::to_string(id);
}

// The checks run from cheap to costly: the entry's own fields first, then its text, which for a
// shipped set must be read from the assets. The first failure ends the check, so `reason` holds
// just that one; on success `reason` is left as it was.
std::optional<ClassLesson> CheckClassLesson(const ClassLessonEntry& entry, std::string& reason) {
    auto refuse = [&reason](std::string why) -> std::optional<ClassLesson> {
        reason = std::move(why);
        return std::nullopt;
    };
    if (!entry.unreadable.empty()) {
        return refuse(entry.unreadable);
    }
    if (entry.id <= 0) {
        return refuse("its id is not above 0");
    }
    ClassLesson lesson;
    lesson.id = entry.id;
    // The key is built from the id and the entry must agree with it: id 4 needs the set
    // "lesson/4". Solves sent under this key then belong to the lesson with this id.
    lesson.setKey = "lesson/" + std::to_string(entry.id);
    if (entry.set != lesson.setKey) {
        return refuse("its set is not " + lesson.setKey);
    }
    const auto operators = OperationNamed(entry.operation);
    if (!operators) {
        return refuse("its operation is none of the game's");
    }
    lesson.operators = *operators;
    if (entry.title.size() > kLongestLessonTitle) {
        return refuse("its title is too long");
    }
    // An empty title is no reason to refuse: id 4 is then shown as "Lesson 4".
    lesson.title = entry.title.empty() ? "Lesson " + std::to_string(entry.id) : entry.title;

    const std::string name = "lesson " + std::to_string(entry.id);
    // An entry carries either a shipped set's name or its own questions. Both at once are refused,
    // as nothing would say which to play.
    if (!entry.shipped.empty()) {
        if (!entry.text.empty()) {
            return refuse("it has both questions and a shipped set");
        }
        const auto asset = ShippedLessonAsset(entry.shipped, entry.operation);
        if (!asset) {
            return refuse("the game has no shipped set of its operation by that name");
        }
        lesson.shipped = entry.shipped;
        GuardedStep([&] { lesson.text = assets().Read(*asset); },
                    StepName{"reading the question set " + *asset});
        // Empty text is how a failed read shows here, so it is refused before the text is
        // examined.
        if (lesson.text.empty()) {
            return refuse(SetFileError(*asset, "it cannot be read"));
        }
    } else {
        // The checks a set file passes before it is played.
        if (entry.text.empty()) {
            return refuse("it has no questions");
        }
        // The shift by 20 turns bytes into MB of 1,048,576 bytes for the message.
        if (entry.text.size() > kMaxQuestionSetBytes) {
            return refuse(SetFileError(
                name, "it is larger than " + std::to_string(kMaxQuestionSetBytes >> 20) + " MB"));
        }
        lesson.text = entry.text;
    }
    // Both kinds of text come through here, so a shipped set is held to the lesson's operation
    // just as typed questions are.
    if (const auto problem = SetOperationProblem(lesson.text, lesson.operators, name)) {
        return refuse(*problem);
    }
    lesson.progressName = ClassLessonProgressName(ClassOutbox::ClassKey(), entry.id);
    lesson.questions = static_cast<int>(SplitSetText(lesson.text).size());
    return lesson;
}

namespace {

// Checks each listed lesson; the refused ones are logged with `where` they came from.
std::vector<ClassLesson> Checked(const std::vector<ClassLessonEntry>& listed, const char* where,
                                 std::vector<ClassLessonEntry>* passed) {
    // Lessons come out in the listed order, and `passed`, when given, gets the matching entries in
    // that same order.
    std::vector<ClassLesson> lessons;
    for (const ClassLessonEntry& entry : listed) {
        // Counts the accepted lessons, so refused entries use up no place. The test comes before
        // the next entry is checked: with exactly 200 good entries the loop ends without the
        // warning, and any entry after the 200th accepted one brings it.
        if (lessons.size() == kMostClassLessons) {
            Log(std::string("warning: only the first ") + std::to_string(kMostClassLessons) +
                " class lessons " + where + " are kept");
            break;
        }
        std::string reason;
        if (auto lesson = CheckClassLesson(entry, reason)) {
            lessons.push_back(std::move(*lesson));
            if (passed) {
                passed->push_back(entry);
            }
        } else {
            Log(std::string("warning: a class lesson ") + where + " is refused (id " +
                std::to_string(entry.id) + "): " + reason);
        }
    }
    return lessons;
}

}  // namespace

std::vector<ClassLesson> KeptClassLessons() {
    const std::filesystem::path file = KeptFile();
    if (ClassMembership::ClassName().empty() || file.empty()) {
        return {};
    }
    // With an error code the check does not throw; a file that cannot be looked up counts as
    // absent and gives no lessons, without a log line.
    std::error_code missing;
    if (!std::filesystem::exists(file, missing)) {
        return {};
    }
    std::string reason;
    // The kept list is part of one answer of the server, which is at most 8 MB.
    const auto text = ReadQuestionSetFile(file, reason, std::size_t(16) << 20);
    std::optional<std::vector<ClassLessonEntry>> listed;
    if (text) {
        listed = ReadClassLessonList(*text);
        // Set ahead of the test below: once the file has been read, the one failure left is that
        // its text does not parse.
        reason = "it is no list of lessons";
    }
    if (!listed) {
        Log("cannot read the kept class lessons " + file.string() + ": " + reason);
        return {};
    }
    return Checked(*listed, "kept", nullptr);
}

std::vector<ClassLesson> KeptClassLessons(Operators operators) {
    std::vector<ClassLesson> lessons = KeptClassLessons();
    // The whole list is read and checked first, so lessons of other operations still cost their
    // reading and may still log warnings.
    std::erase_if(lessons, [operators](const ClassLesson& l) { return l.operators != operators; });
    return lessons;
}

std::vector<ClassLesson> KeepClassLessons(const std::vector<ClassLessonEntry>& listed) {
    // The entries are written as they were listed, not as finished lessons, so the file can go
    // through CheckClassLesson again when it is read.
    std::vector<ClassLessonEntry> passed;
    std::vector<ClassLesson> lessons = Checked(listed, "from the server", &passed);
    const std::filesystem::path file = KeptFile();
    std::string error;
    if (file.empty() || !WriteWholeFile(file, ClassLessonListText(passed), error)) {
        Log("the class lessons are not kept: " + (file.empty() ? "no data folder" : error));
        // Returns what the file still holds rather than the new lessons, so the caller sees the
        // same list a later KeptClassLessons would give.
        return KeptClassLessons();
    }
    return lessons;
}

void ForgetClassLessons() {
    ClassOutbox::ForgetLessons();
}

void FetchClassLessons(std::function<void()> onKept) {
    if (ClassMembership::ClassName().empty() || !backend().IsLoggedIn()) {
        return;
    }
    try {
        backend().GetClassLessons(
            [onKept](const std::vector<ClassLessonEntry>& listed) {
                // The game may have left the class while the answer was on its way.
                if (ClassMembership::ClassName().empty()) {
                    return;
                }
                KeepClassLessons(listed);
                if (onKept) {
                    onKept();
                }
            },
            [onKept](const BackendError& error) {
                // This error alone says the list is no longer the player's. Others, such as a lost
                // connection, leave the kept lessons in place and do not run `onKept`.
                if (error.error != "NotInClass") {
                    return;
                }
                ForgetClassLessons();
                if (onKept) {
                    onKept();
                }
            });
    } catch (const NotLoggedInError&) {
        // Logged out in between: the kept list stays.
    }
}

void ClassLessonsRefresh::Start() {
    // Held weakly, as the answer may come after the screen has gone; the callback must not keep
    // the component alive or touch it once freed.
    std::weak_ptr<Component> self = weak_from_this();
    FetchClassLessons([self] {
        auto held = self.lock();
        // Being alive is not enough: something else may still hold a component already taken off
        // its object.
        if (!held || !held->attached()) {
            return;
        }
        auto* refresh = static_cast<ClassLessonsRefresh*>(held.get());
        if (refresh->onKept) {
            refresh->onKept();
        }
    });
}

void ChooseClassLesson(const ClassLesson& lesson) {
    chosen = lesson;
}

// Refers to the stored lesson itself, so the next ChooseClassLesson changes what an earlier caller
// sees; copy it to keep it. It is nullopt until a first choice.
const std::optional<ClassLesson>& ChosenClassLesson() {
    return chosen;
}

}  // namespace zalvoria
