#pragma once

#include <string>
#include <vector>

namespace zalvoria {

// One wave of a competition run, as the scene's wave table authors it, with what the spawning
// routine draws for its enemies. Enemy i is the enemy spawned i-th, counted from 0.
struct Wave {
    // ---- Authored with the scene.
    std::string textAssetQuestion;  // the question set's text: one question line per line
    int minQuestionIndex = 0;       // lowest line drawn
    int maxQuestionIndex = 0;       // lines drawn stay below this one
    bool isLongExpression = false;  // enemies from the wide templates
    int id = 0;
    std::string levelName;  // the wave's title under its banner
    int totalEnemy = 0;

    // ---- Drawn afresh every time the wave is generated, one entry per enemy.
    std::vector<std::string> expression;       // the whole line drawn for it
    std::vector<std::string> question;         // the text it carries
    std::vector<std::string> questionInArray;  // tokens of the line drawn last
    std::vector<std::string> answer;
    std::vector<bool> isSolvable;  // true once the enemy has been hit
    std::vector<int> ids;
};

}  // namespace zalvoria
