#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/class_outbox.h"
#include "platform/core/behaviour.h"
#include "practice/sets/operators.h"

namespace zalvoria {

struct ClassLessonEntry;

// The lessons a teacher gave the class this game has joined (see ClassMembership), offline
// first: the list last fetched is kept in the persistent folder, in kClassLessonsFile, and is
// what the operations' menus show, with the server or without it. Each fetch replaces it whole,
// so a lesson the teacher removed goes at the next one; the lesson's solved list and the
// experience it earned stay where they are.
//
// A lesson is played like any set, with progress of its own under ClassLessonProgressName,
// which no shipped set's or set file's names meet, and which no solved count or total of the
// shipped sets includes. The name holds the class's key (ClassOutbox::ClassKey) as well as the
// lesson's id: the ids are counted per server, so another class's lesson 4 (after a join
// elsewhere) never reads this one's progress, and rejoining this class finds it again. Its
// solves reach the class under the lesson's own key, "lesson/<id>".
//
// A lesson's text comes from outside: it is checked as a set file is (its size, one operation,
// the operation the lesson says) and refused with a logged warning when it fails; the other
// lessons are kept.
struct ClassLesson {
    long long id = 0;
    std::string title;
    Operators operators = Operators::add;
    std::string setKey;        // the server's key of its progress: "lesson/<id>"
    std::string shipped;       // one of the game's sets in its place ("add/easy-set1"), or empty
    std::string text;          // its questions (a shipped set's read from the assets)
    std::string progressName;  // the solved list's name; + " Question Index" the question's key
    int questions = 0;         // the lines of its text
};

// The most lessons kept: the newest first as the server lists them.
inline constexpr std::size_t kMostClassLessons = 200;
// The longest title kept whole, in bytes; a longer one is refused.
inline constexpr std::size_t kLongestLessonTitle = 200;

// "lesson-<class key>-<id>": the class's key is 16 of [0-9a-f] (see ClassOutbox::ClassKey).
std::string ClassLessonProgressName(const std::string& classKey, long long id);

// A listed lesson of the class joined now, checked; nullopt with `reason` when it is refused.
std::optional<ClassLesson> CheckClassLesson(const ClassLessonEntry& entry, std::string& reason);

// The kept lessons, in the server's order; none while the game is in no class. The file is read
// at each call; one that cannot be read gives none, with one debug line.
std::vector<ClassLesson> KeptClassLessons();
std::vector<ClassLesson> KeptClassLessons(Operators operators);

// Replaces the kept list with the listed lessons that pass their checks, each refused one
// logged as a warning; returns the lessons kept. With the file not written (a disk that takes
// no writes), the list kept before stays.
std::vector<ClassLesson> KeepClassLessons(const std::vector<ClassLessonEntry>& listed);
// Removes the kept list (ClassOutbox::ForgetLessons): a join or a leave makes it another
// class's.
void ForgetClassLessons();

// Asks the server for the class's lessons, when the game is in a class and logged in, and keeps
// them; `onKept` runs once the kept list is replaced. A failed call keeps the list as it was;
// a server saying the player is in no class empties it.
void FetchClassLessons(std::function<void()> onKept);

// A screen's lessons brought up to date: at its start it asks for the class's lessons (see
// FetchClassLessons), and `onKept` runs once they are kept, while the screen is still up. The
// screen shows the kept lessons meanwhile.
class ClassLessonsRefresh final : public Behaviour {
public:
    std::function<void()> onKept;

    void Start() override;
};

// The lesson a lessons screen opened last: its level selection and the practice's way back to
// it read it. It lasts for the run, so a lesson removed meanwhile can still be left.
void ChooseClassLesson(const ClassLesson& lesson);
const std::optional<ClassLesson>& ChosenClassLesson();

}  // namespace zalvoria
