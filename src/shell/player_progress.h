#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "progression/gem_manager.h"

namespace zalvoria {

class PreferenceStore;

// Where the player's progress is kept, named in one place: what "reset progress" clears.
// - `keys`: preference keys deleted outright (experience, high score, ...);
// - `keyPrefixes`: every key that begins with one is deleted (a set's question index, its
//   per-question results, an operation's solved counts);
// - `solvedListPrefixes`: every "<name>.dat" solved-list file in the persistent folder whose
//   name begins with one is removed.
// The gem balance is set back to its first-start 10 rather than deleted.
//
// What is not progress stays: the install id (a file of its own), the player's name, the sound
// settings, the leaderboard server setting, the review counters and the statistics waiting to
// be sent.
struct ProgressNames {
    std::vector<std::string> keys;
    std::vector<std::string> keyPrefixes;
    std::vector<std::string> solvedListPrefixes;
};

// The game's own progress names: the shipped sets of every operation and the sets given on the
// command line.
ProgressNames GameProgressNames();

// The gem balance a player starts with, and again after a reset.
inline constexpr int kFirstStartGems = GemManager::kStartingGems;

// Clears the progress `names` list from `store` and `folder`, and puts the gems back to 10.
// Returns the number of solved-list files removed.
int ResetPlayerProgress(PreferenceStore& store, const std::filesystem::path& folder,
                        const ProgressNames& names = GameProgressNames());

}  // namespace zalvoria
