#pragma once

#include <functional>
#include <string>

namespace zalvoria {

class World;

// The home screen: the player's rank and gems, the four operations with how much of each is
// solved, and the ways to the competition, the leaderboard, the toys and the settings. Each of
// those four shows only when the game has a scene of that name ("competition", "leaderboard",
// "toys", "settings"); `hasScene` tells. The back key quits.
void BuildHomeScene(World& world, const std::function<bool(const std::string&)>& hasScene);

}  // namespace zalvoria
