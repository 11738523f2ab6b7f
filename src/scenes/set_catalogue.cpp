/*
 * Turns an operation, difficulty and set number, or a class lesson, into the texts, scene names
 * and storage keys that level selection and practice use. ShippedSet and ClassLessonSet each fill
 * a SetRecord, and AddSetRecord spreads such a record over the components of one object. The
 * folder names run through scene names and progress keys alike, so changing one would part players
 * from their stored progress.
 */
#include "scenes/set_catalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "levels/level_selection_unlock.h"
#include "levels/practice_set_choice.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "platform/services/language.h"
#include "scenes/level_selection_scene.h"
#include "scenes/practice_scene.h"
#include "shell/class_lessons.h"

namespace zalvoria {

// The last case leaves the switch and returns at the end, so there is a return on every path and
// no default to hide a newly added difficulty from compiler warnings.
std::string DifficultyFolderName(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::easy:
            return "easy";
        case Difficulty::intermediate:
            return "intermediate";
        case Difficulty::hard:
            break;
    }
    return "hard";
}

std::string DifficultyTitle(Difficulty difficulty) {
    std::string title = DifficultyFolderName(difficulty);
    // Shifts the first letter to upper case, 'e' to 'E', which holds only while the folder names
    // begin with a lower-case ASCII letter.
    title[0] = char(title[0] - 'a' + 'A');
    return title;
}

std::string OperationTitle(Operators operators) {
    switch (operators) {
        case Operators::add:
            return "Addition";
        case Operators::minus:
            return "Subtraction";
        case Operators::multiply:
            return "Multiplication";
        case Operators::divide:
            break;
    }
    return "Division";
}

std::string OperationMenuSceneName(Operators operators) {
    return "menu-" + OperationFolder(operators);
}

std::string LevelSelectionSceneName(Operators operators, Difficulty difficulty, int set) {
    return "levels-" + OperationFolder(operators) + "-" + DifficultyFolderName(difficulty) + "-" +
           std::to_string(set);
}

bool OneLineChosen() {
    // The services are checked first, so preferences() is not called without them and the answer
    // is then false.
    return HasServices() && preferences().GetInt(kOneLineSettingKey) != 0;
}

std::string ShippedSetTitle(Operators operators, Difficulty difficulty, int set) {
    std::string asset =
        ShippedSetAsset(OperationFolder(operators), DifficultyFolderName(difficulty), set);
    // The config is found by swapping the ending, "1.txt" to "1.json"; a name with another ending
    // has no config to look for.
    if (asset.size() < 4 || asset.compare(asset.size() - 4, 4, ".txt") != 0) {
        return "";
    }
    asset.replace(asset.size() - 4, 4, ".json");
    std::string title;
    GuardedStep(
        [&] {
            // With exceptions turned off, malformed JSON gives a discarded value, which fails the
            // is_object test and leaves the title empty.
            const auto config = nlohmann::json::parse(assets().Read(asset), nullptr, false);
            if (config.is_object() && config.contains("title") && config["title"].is_string()) {
                title = config["title"].get<std::string>();
            }
        },
        StepName{"reading the title of " + asset});
    return title;
}

// The heading, button count, way back and class key keep their defaults, which stand for a shipped
// set's usual screen.
SetRecord ShippedSet(Operators operators, Difficulty difficulty, int set) {
    const std::string op = OperationFolder(operators);
    SetRecord r;
    r.operators = operators;
    r.difficulty = difficulty;
    r.set = set;
    const std::string asset = ShippedSetAsset(op, DifficultyFolderName(difficulty), set);
    // The text is filled inside the guarded step and the names outside it, so a set whose text
    // stays empty still has a complete record.
    GuardedStep([&] { r.setText = assets().Read(asset); },
                StepName{"reading the question set " + asset});
    r.setName = OperationTitle(operators) + ", " + DifficultyFolderName(difficulty) + " set " +
                std::to_string(set);
    r.title = ShippedSetTitle(operators, difficulty, set);
    r.fileName = ShippedSetProgressName(op, DifficultyFolderName(difficulty), set);
    r.questionIndexKey = r.fileName + " Question Index";
    r.levelSceneName = LevelSelectionSceneName(operators, difficulty, set);
    r.gameplaySceneName = PracticeSceneName(operators);
    return r;
}

std::string ClassLessonsSceneName(Operators operators) {
    return "lessons-" + OperationFolder(operators);
}

// Leaves the difficulty unset and the set number at 1; AddSetRecord then skips the translated
// title and the difficulty flags.
SetRecord ClassLessonSet(const ClassLesson& lesson) {
    SetRecord r;
    r.operators = lesson.operators;
    r.setText = lesson.text;
    r.setName = lesson.title;
    r.title = "Class lesson";
    r.heading = lesson.title;
    // At least 1, because 0 in a record means the full number of buttons: a lesson with 0
    // questions gets 1 button, and a count above kLevelButtons is cut to it.
    r.buttons = std::clamp(lesson.questions, 1, kLevelButtons);
    r.fileName = lesson.progressName;
    r.questionIndexKey = lesson.progressName + " Question Index";
    r.classSetKey = lesson.setKey;
    // Every lesson shares this scene name, so it is the progress name and set key that tell
    // lessons apart.
    r.levelSceneName = kClassLessonSceneName;
    r.gameplaySceneName = PracticeSceneName(lesson.operators);
    r.backSceneName = ClassLessonsSceneName(lesson.operators);
    return r;
}

PlayerprefManager& AddSolvedCounts(GameObject& holder, Operators operators) {
    // The result is part of a stored key, so the wording, the spaces and the capitals of the
    // endings below must stay as they are.
    const std::string prefix = OperationFolder(operators) + " Total Solve ";
    auto& counts = holder.AddComponent<PlayerprefManager>();
    counts.prefNameTotalSolveLevelSelectionEasy = prefix + "Easy";
    counts.prefNameTotalSolveLevelSelectionIntermediate = prefix + "Intermediate";
    counts.prefNameTotalSolveLevelSelectionHard = prefix + "Hard";
    return counts;
}

LevelSelectionManager& AddSetRecord(GameObject& holder, const SetRecord& record) {
    AddSolvedCounts(holder, record.operators);
    auto& manager = holder.AddComponent<LevelSelectionManager>();
    manager.textAssetQuestion = record.setText;
    manager.gameplaySceneName = record.gameplaySceneName;
    manager.gameplaySetName = record.setName;
    if (record.difficulty) {
        // The operation and difficulty are translated before they go into the translated pattern,
        // so a language can reorder them. Untranslated, addition, easy, 1 reads "Addition, easy
        // set 1", the same as setName.
        manager.gameplaySetTitle =
            Fill(T("{operation}, {difficulty} set {n}"),
                 {{"operation", T(OperationTitle(record.operators))},
                  {"difficulty", T(DifficultyFolderName(*record.difficulty))},
                  {"n", std::to_string(record.set)}});
    }
    manager.levelSceneName = record.levelSceneName;
    manager.questionIsHorizontalDisplay = record.horizontalDisplay;
    if (record.difficulty) {
        // Exactly one of the three flags comes out true for a known difficulty; without one they
        // keep the manager's defaults.
        manager.isLevelSelectionEasy = *record.difficulty == Difficulty::easy;
        manager.isLevelSelectionIntermediate = *record.difficulty == Difficulty::intermediate;
        manager.isLevelSelectionHard = *record.difficulty == Difficulty::hard;
    }
    // Records count sets from 1 and the enum from 0, so set 1 becomes value 0; a record's set must
    // be at least 1.
    manager.questionSet = static_cast<QuestionSet>(record.set - 1);
    auto& unlock = holder.AddComponent<LevelSelectionUnlock>();
    unlock.fileName = record.fileName;
    unlock.playerPrefName = record.questionIndexKey;
    unlock.classSetKey = record.classSetKey;
    return manager;
}

}  // namespace zalvoria
