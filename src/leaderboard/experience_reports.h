#pragma once

#include <string>

namespace zalvoria {

// What the practice tells the leaderboard service after a correct answer: the player's name and
// the experience just earned (the statistic "ExperienceTotalScore"). These are the one seam the
// practice calls through; the service client's manager takes them over when it exists.
//
// Rules: each call goes out at once through the installed backend() and returns without
// waiting. While the service is not logged in (the offline client of a run without a server)
// it throws NotLoggedInError, so callers make it a guarded step.
inline constexpr const char* kExperienceStatistic = "ExperienceTotalScore";
// The text key the player's name is kept under.
inline constexpr const char* kPlayerNameKey = "Player Username";

void SubmitPlayerName(const std::string& name);
void SubmitExperience(int points);
// The stored name; empty when the player never gave one.
std::string StoredPlayerName();

}  // namespace zalvoria
