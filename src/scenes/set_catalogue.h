#pragma once

#include <optional>
#include <string>
#include <vector>

#include "levels/level_selection_manager.h"
#include "levels/playerpref_manager.h"
#include "practice/sets/operators.h"

namespace zalvoria {

class GameObject;
class World;

// The game's shipped sets and every name their progress is kept under. This is where scene
// configuration settles the keys, so that no two sets ever meet:
//
//   solved list file   "<op>-<difficulty>-set<n>"            e.g. "add-easy-set1" (+ ".dat")
//   question index     "<op>-<difficulty>-set<n> Question Index"
//   solved counts      "<op> Total Solve <Difficulty>" (+ " Set n"), e.g. "add Total Solve Easy"
//
// with <op> one of add, minus, multiply, divide. A set given with --set FILE keeps its progress
// under names of its own (SetFileProgressName), which start with "set-" and so meet none of
// these.

inline constexpr Operators kOperations[] = {Operators::add, Operators::minus, Operators::multiply,
                                            Operators::divide};
inline constexpr Difficulty kDifficulties[] = {Difficulty::easy, Difficulty::intermediate,
                                               Difficulty::hard};

// "easy", "intermediate", "hard", as in the shipped sets' file names.
std::string DifficultyFolderName(Difficulty difficulty);
// "Easy", "Intermediate", "Hard".
std::string DifficultyTitle(Difficulty difficulty);
// "Addition", "Subtraction", "Multiplication", "Division".
std::string OperationTitle(Operators operators);

// Scene names.
inline constexpr const char* kHomeSceneName = "home";
std::string OperationMenuSceneName(Operators operators);  // "menu-add"
std::string LevelSelectionSceneName(Operators operators, Difficulty difficulty,
                                    int set);  // "levels-add-easy-1"

// What a set's level selection records for the practice and its progress stores.
struct SetRecord {
    Operators operators = Operators::add;
    std::optional<Difficulty> difficulty;  // none for a set given on the command line
    int set = 1;
    std::string setText;
    std::string setName;  // as the practice shows it
    std::string title;    // a shipped set's short title from its config ("Sums to 100")
    std::string fileName;
    std::string questionIndexKey;
    std::string classSetKey;  // a class lesson's key on its server; empty for every other set
    std::string levelSceneName;
    std::string gameplaySceneName;
    bool horizontalDisplay = false;
    // What a class lesson's level selection shows in place of a shipped set's: its title in the
    // header ("Set <n>" when empty), its own number of level buttons (all 1000 when 0) and its
    // way back (the operation's menu when empty).
    std::string heading;
    int buttons = 0;
    std::string backSceneName;
};

// A shipped set, with its text read from the assets (empty, with a debug line, when missing).
SetRecord ShippedSet(Operators operators, Difficulty difficulty, int set);

// A class lesson (see shell/class_lessons.h), played from the scene kClassLessonSceneName with
// the lesson last chosen; its level selection goes back to the operation's lessons screen. Its
// progress is under the lesson's own names, and it has no difficulty, so no solved count of
// the shipped sets counts it.
struct ClassLesson;
inline constexpr const char* kClassLessonSceneName = "class-lesson";
std::string ClassLessonsSceneName(Operators operators);  // "lessons-add"
SetRecord ClassLessonSet(const ClassLesson& lesson);

// The stored choice of Settings: questions drawn on one line, not in columns.
inline constexpr const char* kOneLineSettingKey = "Show Sums On One Line";
bool OneLineChosen();

// A shipped set's short title, from the "title" of its config beside it; empty when there is
// none or the config cannot be read.
std::string ShippedSetTitle(Operators operators, Difficulty difficulty, int set);

// The solved-count store of an operation, on `holder`.
PlayerprefManager& AddSolvedCounts(GameObject& holder, Operators operators);

// The three records of a set on `holder`: its solved counts, its level selection manager and
// its unlock store (without the screen's parts; a level selection scene adds those).
LevelSelectionManager& AddSetRecord(GameObject& holder, const SetRecord& record);

}  // namespace zalvoria
