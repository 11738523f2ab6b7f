#pragma once

#include <optional>
#include <string>

#include "scenes/kit/layout.h"
#include "scenes/practice_scene.h"

namespace zalvoria {

class GameObject;
class GameplayController;
class World;

// The set a practice scene plays: the one picked on this practice's level selection (its slot
// still holds it); otherwise the set given on the command line or as text; otherwise the
// operation's first easy set, with that set's own progress. The way back goes where the chosen
// set's level selection says: the level selection it was picked on, the operation's menu for a
// set given from outside. A set that cannot be played (unreadable, empty, or for another
// operation) makes no stand-ins: the reason comes back for the practice to show.
std::optional<std::string> OpenChosenSet(World& world, const PracticeSceneSettings& settings);

// The practice scene's rewards and ways out: the experience, gem and leaderboard managers, the gem
// counter, the completion panel's rewards, compliment and experience bar, the help that shows the
// answer for gems, and the back button (the back key presses it). Objects: "Canvas/Back",
// "Canvas/Gems", "Canvas/Reveal", "Canvas/Panel Solve/Yes" and "/No", "Canvas/Panel
// Complete/Congratulation", ".../Exp", ".../First Time", ".../Experience".
void AddPracticeRewardParts(World& world, GameObject& canvas, GameplayController& controller);

// The room on the help button's row between it and the gem counter, `height` tall at `y`: the
// set name stands there.
kit::Box PracticeSetNameRoom(float y, float height);

}  // namespace zalvoria
