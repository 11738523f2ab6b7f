#pragma once

#include <optional>
#include <vector>

#include "competition/wave.h"

namespace zalvoria {

class World;

// The competition scene, upright (1080 x 1920): the score, best score and gems along the top,
// the play area where the enemies come down with their questions towards the player and the
// line, the typed answer with the answer reveal and the skill beside it, and the keypad. Panels
// for the answer reveal, the end of the run, a new high score's name and the change of name.
struct CompetitionSceneSettings {
    // The wave table; the shipped one when not given (tests give their own).
    std::optional<std::vector<Wave>> waves;
};

inline constexpr const char* kCompetitionSceneName = "competition";

void BuildCompetitionScene(World& world, const CompetitionSceneSettings& settings);

}  // namespace zalvoria
