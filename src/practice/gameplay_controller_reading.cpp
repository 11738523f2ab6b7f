// What the practice reads aloud, for a child who cannot read it yet: the question from its
// numbers, the help's question and the completion panel. The verdict and the note of a slot
// that cannot be played are read where they are shown.
#include "platform/core/game_object.h"
#include "platform/services/number_words.h"
#include "practice/gameplay_controller.h"
#include "practice/sets/question_line.h"
#include "practice/sets/spoken_question.h"
#include "progression/player_exp_manager.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {

void GameplayController::ReadQuestion() {
    if (questionFull.empty()) {
        return;
    }
    ReadAloud(SpokenQuestion(ReadQuestionLine(questionFull, operators), operators));
}

void GameplayController::ReadHelpQuestion() {
    std::string line = "Show the answer?";
    if (textRevealCost && !textRevealCost->text.empty()) {
        line += " " + textRevealCost->text;
    }
    ReadAloud(SpokenSentence(line));
}

std::string GameplayController::CompletionWords() const {
    std::string words;
    if (textCongratulation) {
        words = textCongratulation->text;
    }
    if (textExpGet && !textExpGet->text.empty()) {
        // "Exp +12": twelve experience points.
        const std::string& exp = textExpGet->text;
        const std::size_t digits = exp.find_first_of("0123456789");
        if (digits != std::string::npos) {
            const std::string points = exp.substr(digits);
            words += " You earned " + points + (points == "1" ? " point." : " points.");
        }
    }
    if (textFirstTimeSolve && textFirstTimeSolve->gameObject().activeSelf()) {
        words += " First solve!";
    }
    if (const auto& exp = PlayerExpManager::instance) {
        words += " Level " + std::to_string(exp->playerLevel);
        if (!exp->playerExpLevelName.empty()) {
            words += ", " + exp->playerExpLevelName;
        }
        words += ".";
    }
    const std::size_t start = words.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : SpokenSentence(words.substr(start));
}

}  // namespace zalvoria
