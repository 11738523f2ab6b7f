/*
 * Counts the solved questions of one level set, shows the count against the number of level
 * buttons and stores it as the player's progress. Start and later callers go through
 * UpdateTotalSolve, which takes the count, refreshes the label and then hands over to
 * UpdateLevelSelectionPref to choose the key.
 */
#include "levels/level_selection_manager.h"

#include "levels/level_selection_unlock.h"
#include "levels/playerpref_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/engine.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"
#include "platform/services/language.h"

namespace zalvoria {

void LevelSelectionManager::Start() {
    UpdateTotalSolve();
    if (levelSceneName.empty()) {
        levelSceneName = engine().scenes().activeSceneName();
    }
}

void LevelSelectionManager::UpdateTotalSolve() {
    counted_ = true;
    // The size of the list is the count, so this relies on the unlock store holding one entry per
    // solved question.
    currentQuestion =
        static_cast<std::int32_t>(LevelSelectionUnlock::Instance().levelUnlockData.size());
    // Guarded so that a missing container costs only the label: the count is taken before this
    // step and stored after it.
    GuardedStep(
        [this] {
            totalQuestion = goParentLevelSelection->childCount();
            if (textCurrentSolve) {
                textCurrentSolve->text = Fill(T("Total Solve : {solved} / {total}"),
                                              {{"solved", FormatCount(currentQuestion)},
                                               {"total", FormatCount(totalQuestion)}});
            }
        },
        "no level buttons here; the solved count is only stored");
    UpdateLevelSelectionPref();
}

void LevelSelectionManager::UpdateLevelSelectionPref() {
    Difficulty difficulty = Difficulty::easy;
    if (isLevelSelectionEasy) {
        difficulty = Difficulty::easy;
    } else if (isLevelSelectionIntermediate) {
        difficulty = Difficulty::intermediate;
    } else if (isLevelSelectionHard) {
        difficulty = Difficulty::hard;
    } else {
        return;
    }
    // The enum starts at 0 and the stored sets at 1, so set3, with value 2, becomes 3.
    const int set = static_cast<int>(questionSet) + 1;
    if (set > PlayerprefManager::SetCount(difficulty)) {
        return;
    }
    if (difficulty == Difficulty::easy && set == 3) {
        Log("enter "
            "PlayerprefManager.Instance.SetTotalSolveLevelSelectionEasySet3(currentQuestion);");
    }
    PlayerprefManager::Instance().SetTotalSolve(difficulty, set, currentQuestion);
}

}  // namespace zalvoria
