#pragma once

#include <optional>
#include <string>

#include "levels/practice_set_choice.h"
#include "practice/sets/operators.h"

namespace zalvoria {

class World;

// The practice scene of one operation, authored for a phone held upright (1080 x 1920): the
// question board, the typed answer with its verdict, a big keypad, the completion panel and the
// self-checking run's report.
struct PracticeSceneSettings {
    Operators operators = Operators::add;
    PracticeSetChoice set;
    bool autoplayTesting = false;
    // The self-checking run walks the set once and ends (the checking tool), rather than
    // stopping at a wrong line and wrapping round.
    bool selfCheckWalksOnce = false;
};

void BuildPracticeScene(World& world, const PracticeSceneSettings& settings);

// "practice-add", "practice-minus", "practice-multiply", "practice-divide".
std::string PracticeSceneName(Operators operators);
// The operation of a practice scene's name; nullopt for any other scene.
std::optional<Operators> PracticeSceneOperation(const std::string& sceneName);
// The operation's folder of shipped sets: "add", "minus", "multiply", "divide".
std::string OperationFolder(Operators operators);

}  // namespace zalvoria
