// What the practice reads aloud, for a child who cannot read it yet: the question from its
// numbers, the help's question and the completion panel. The verdict and the note of a slot
// that cannot be played are read where they are shown.
#include "platform/core/game_object.h"
#include "platform/services/language.h"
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
    std::string line = T("Show the answer?");
    if (textRevealCost && !textRevealCost->text.empty()) {
        line += " " + T(textRevealCost->text);
    }
    ReadAloud(SpokenSentence(line));
}

std::string GameplayController::CompletionWords() const {
    std::vector<std::string> sentences;
    if (textCongratulation && !textCongratulation->text.empty()) {
        sentences.push_back(T(textCongratulation->text));
    }
    if (textExpGet && !textExpGet->text.empty()) {
        // "Exp +12": twelve experience points.
        const std::string& exp = textExpGet->text;
        const std::size_t digits = exp.find_first_of("0123456789");
        if (digits != std::string::npos) {
            const std::string points = exp.substr(digits);
            long long n = 0;
            for (const char c : points) {
                if (c >= '0' && c <= '9' && n < 1'000'000'000'000LL) {
                    n = n * 10 + (c - '0');
                }
            }
            sentences.push_back(
                Fill(TN("You earned {n} point.", "You earned {n} points.", n), {{"n", points}}));
        }
    }
    if (textFirstTimeSolve && textFirstTimeSolve->gameObject().activeSelf()) {
        sentences.push_back(T("First solve!"));
    }
    if (const auto& exp = PlayerExpManager::instance) {
        const std::string level = std::to_string(exp->playerLevel);
        sentences.push_back(exp->playerExpLevelName.empty()
                                ? Fill(T("Level {level}."), {{"level", level}})
                                : Fill(T("Level {level}, {rank}."),
                                       {{"level", level}, {"rank", T(exp->playerExpLevelName)}}));
    }
    std::string words;
    for (const std::string& sentence : sentences) {
        words += (words.empty() ? "" : " ") + sentence;
    }
    return SpokenSentence(words);
}

}  // namespace zalvoria
