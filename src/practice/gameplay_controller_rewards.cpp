// The practice controller's rewards: experience for a correct answer (the question's number
// for a first solve, 1 for a repeat), the solve recorded in the set's solved list and count,
// the report to the experience board, the completion panel's compliment; and the reveal of an
// answer for gems and the way back.
#include <algorithm>

#include "leaderboard/class_outbox.h"
#include "leaderboard/playfab_manager.h"
#include "leaderboard/stored_player_name.h"
#include "levels/level_selection_manager.h"
#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "practice/gameplay_controller.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_manager.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

void GameplayController::PayRewards() {
    // The checking tool walks a set to test its lines: it earns nothing and writes nothing.
    if (autoplayTesting) {
        return;
    }
    // One solve is one save: the points, the board's outbox, the solve and the counts are all
    // kept or none (the solved list's file follows the save). Stopped in between, a restart
    // neither loses the points nor pays them again.
    bool firstSolve = false;
    const bool saved = preferences().WriteTogether([&] {
        // Every step stands on its own: one that fails (a scene without some manager) keeps
        // neither the others nor the completion panel from the child.
        GuardedStep([&] {
            firstSolve = !LevelSelectionUnlock::Instance().CheckLevelUnlockData(shownIndex_);
        });
        const int points = firstSolve ? shownIndex_ + 1 : 1;
        GuardedStep([&] { PlayerExpManager::Instance().AddPlayerExp(points); });
        if (textExpGet) {
            textExpGet->text = Fill(T("Exp +{points}"), {{"points", FormatInt(points)}});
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
        GuardedStep([&] { KeepClassResult(); });
    });
    if (!saved) {
        // Nothing of the solve was kept: the panel says so rather than show points and a first
        // solve that a restart would not have, and the list forgets it.
        if (textExpGet) {
            textExpGet->text = "Not saved";
        }
        if (textFirstTimeSolve) {
            textFirstTimeSolve->gameObject().SetActive(false);
        }
        if (firstSolve) {
            GuardedStep([&] {
                std::vector<std::int32_t>& list = LevelSelectionUnlock::Instance().levelUnlockData;
                list.erase(std::remove(list.begin(), list.end(), shownIndex_), list.end());
            });
        }
        ShowKeptProgress();
    }
}

void GameplayController::KeepClassResult() {
    LevelSelectionUnlock& unlock = LevelSelectionUnlock::Instance();
    ClassSolve solve;
    solve.set = unlock.fileName;
    solve.key = unlock.classSetKey;
    solve.line = questionFull;
    solve.wrongTries = wrongTries_;
    solve.help = helpUsed_ || boughtInSight_;
    solve.steps = stepsUsed_;
    solve.solved = static_cast<int>(unlock.levelUnlockData.size());
    solve.questionIndex = unlock.NextOpenQuestion();
    ClassOutbox::KeepSolve(solve);
}

void GameplayController::ShowKeptProgress() {
    GuardedStep([] {
        PlayerExpManager& exp = PlayerExpManager::Instance();
        exp.AssignPlayerExp();
        exp.SetPlayerLevel(exp.playerExp);
    });
    GuardedStep([] { GemManager::Instance().ReadStoredBalance(); });
}

void GameplayController::ShowCompliment() {
    if (!textCongratulation) {
        return;
    }
    std::string word;
    if (!complimentWords.empty()) {
        word = complimentWords[std::size_t(random().Range(0, int(complimentWords.size())))];
    }
    // With no stored name the blank stays: the compliment, a blank and the fixed ending.
    textCongratulation->text = Fill(T("{praise} {name}, your answer is correct!"),
                                    {{"praise", T(word)}, {"name", StoredPlayerName()}});
}

void GameplayController::SolveQuestionUsingDiamond(int value) {
    // Nothing to pay for: the answer is out already, or the slot has no answer to give.
    if (solved_ || answerProblem_) {
        return;
    }
    // Bought before and not yet seen (the game stopped in between): shown for nothing.
    if (boughtInSight_) {
        helpUsed_ = true;
        typed.text = answer;
        CheckAnswer();
        if (panelSolve) {
            panelSolve->SetActive(false);
        }
        return;
    }
    GemManager& gems = GemManager::Instance();
    if (!gems.CanPay(value, goNotEnoughGems)) {
        return;
    }
    // The charge, the mark that this answer was bought and the solve it gives are one save: a
    // game stopped before the answer was seen (the completion panel ends the mark) shows it
    // again when the question is next opened, for nothing.
    const bool saved = preferences().WriteTogether([&] {
        gems.DecreaseGem(value);
        if (!questionIndexKey_.empty()) {
            preferences().SetInt(RevealedKey(), shownIndex_);
        }
        helpUsed_ = true;
        typed.text = answer;
        CheckAnswer();
    });
    if (!saved) {
        ShowKeptProgress();
    }
    if (panelSolve) {
        panelSolve->SetActive(false);
    }
}

std::string GameplayController::RevealedKey() const {
    return questionIndexKey_ + " Revealed";
}

void GameplayController::ShowBoughtAnswer() {
    if (questionIndexKey_.empty() || autoplayTesting || answerProblem_) {
        return;
    }
    PreferenceStore& store = preferences();
    const std::string key = RevealedKey();
    if (!store.HasKey(key)) {
        return;
    }
    if (store.GetInt(key) != shownIndex_) {
        // Bought for another question, which was left before its panel came: the question
        // open now is the child's choice, and the old mark has no more use.
        store.DeleteKey(key);
        return;
    }
    // Paid for and rewarded when it was bought: the answer is written in, for nothing, and the
    // child types it (a repeat solve, 1 point) or takes it with the reveal button, free now.
    Log("showing the answer bought for question " + FormatInt(shownIndex_ + 1) + " again");
    boughtInSight_ = true;
    RevealAnswer();
}

void GameplayController::ShowRevealPrice() {
    if (textRevealPrice) {
        textRevealPrice->text = FormatInt(boughtInSight_ ? 0 : revealPrice);
    }
    if (textRevealCost) {
        textRevealCost->text =
            boughtInSight_ ? T("It is free: you bought it before.")
                           : Fill(TN("It costs {n} gem.", "It costs {n} gems.", revealPrice),
                                  {{"n", FormatInt(revealPrice)}});
    }
}

void GameplayController::OfferHelp(bool offered) {
    if (btnReveal) {
        btnReveal->interactable = offered;
    }
    if (!offered && panelSolve) {
        panelSolve->SetActive(false);
    }
}

void GameplayController::ForgetBoughtAnswer() {
    if (!questionIndexKey_.empty() && preferences().HasKey(RevealedKey())) {
        preferences().DeleteKey(RevealedKey());
    }
}

void GameplayController::LoadLevelSelection() {
    LeaveScreen(LevelSelectionManager::Instance().levelSceneName);
}

}  // namespace zalvoria
