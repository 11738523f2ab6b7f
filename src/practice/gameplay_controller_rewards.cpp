// The practice controller's rewards: experience for a correct answer (the question's number
// for a first solve, 1 for a repeat), the solve recorded in the set's solved list and count,
// the report to the experience board, the completion panel's compliment; and the reveal of an
// answer for gems and the way back.
#include "leaderboard/playfab_manager.h"
#include "leaderboard/stored_player_name.h"
#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"
#include "practice/gameplay_controller.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_manager.h"
#include "shell/load_scene.h"

namespace zalvoria {

void GameplayController::PayRewards() {
    // The checking tool walks a set to test its lines: it earns nothing and writes nothing.
    if (autoplayTesting) {
        return;
    }
    // Every step stands on its own: one that fails (a scene without some manager) keeps
    // neither the others nor the completion panel from the child.
    bool firstSolve = false;
    GuardedStep(
        [&] { firstSolve = !LevelSelectionUnlock::Instance().CheckLevelUnlockData(shownIndex_); });
    const int points = firstSolve ? shownIndex_ + 1 : 1;
    GuardedStep([&] { PlayerExpManager::Instance().AddPlayerExp(points); });
    if (textExpGet) {
        textExpGet->text = "Exp +" + FormatInt(points);
    }
    if (textFirstTimeSolve) {
        textFirstTimeSolve->gameObject().SetActive(firstSolve);
    }
    // Without a login or a network this step ends here (the points wait in the board's
    // outbox); the rest still follows.
    GuardedStep([&] {
        PlayfabManager& board = PlayfabManager::Instance();
        board.SubmitPlayerName(StoredPlayerName());
        board.SendLeaderboardToughestPlayer(points);
    });
    GuardedStep([&] { LevelSelectionUnlock::Instance().AddLevelUnlockData(shownIndex_); });
    GuardedStep([&] { LevelSelectionManager::Instance().UpdateTotalSolve(); });
}

void GameplayController::ShowCompliment() {
    if (!textCongratulation) {
        return;
    }
    std::string word;
    if (!complimentWords.empty()) {
        word = complimentWords[std::size_t(random().Range(0, int(complimentWords.size())))];
    }
    // The name as a child reads it: the blanks that pad a short name for the leaderboard, and
    // the blank before an absent one, would stand before the comma.
    std::string name = StoredPlayerName();
    const std::size_t from = name.find_first_not_of(' ');
    name =
        from == std::string::npos ? "" : name.substr(from, name.find_last_not_of(' ') - from + 1);
    textCongratulation->text =
        word + (name.empty() ? "" : " " + name) + ", your answer is correct!";
}

void GameplayController::SolveQuestionUsingDiamond(int value) {
    // Nothing to pay for: the answer is out already, or the slot has no answer to give.
    if (solved_ || answerProblem_) {
        return;
    }
    GemManager& gems = GemManager::Instance();
    if (gems.GetTotalGem() < value) {
        Log("not enough gem/diamond");
        if (goNotEnoughGems) {
            goNotEnoughGems->SetActive(true);
        }
        gems.ShakeCounter();
        return;
    }
    gems.DecreaseGem(value);
    playerAnswer = answer;
    CheckAnswer();
    if (panelSolve) {
        panelSolve->SetActive(false);
    }
}

void GameplayController::LoadLevelSelection() {
    LoadScene::Instance().LoadLevel(LevelSelectionManager::Instance().levelSceneName);
}

}  // namespace zalvoria
