#pragma once

namespace zalvoria {

class World;

// The leaderboard screen ("leaderboard"): the player's name with its change for a gem, the two
// boards under their tabs (top scorers, toughest players), each a scrolling list with its
// load-more button and the rows around the player, and one friendly line with a try-again
// button when the boards cannot be fetched. The name panels come with it.
void BuildLeaderboardScene(World& world);

inline constexpr const char* kLeaderboardSceneName = "leaderboard";

}  // namespace zalvoria
