#pragma once

#include <optional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// What a competition run asks of the leaderboard service: the player's name, the high score
// and the player's place on the top scorers' board. Until the game's leaderboard manager is in,
// this makes the same calls on the service client itself.
//
// Rules and pitfalls:
// - Every call may throw NotLoggedInError before the service has logged the player in; the run
//   catches it and plays on.
// - Failures reported by the service write "On Error playfab." and its report to the log.
class RunLeaderboard final : public Behaviour, public InstanceSlot<RunLeaderboard> {
public:
    static constexpr const char* kHighScoreStatistic = "CompetitionHighScore";

    // Authored with the scene: shows `currentRank` once a place has arrived.
    Ref<TextLabel> textCurrentRank;
    // The player's place on the board, from 1; -1 until one has arrived.
    int currentRank = -1;

    void Awake() override { TakeInstanceSlot(); }

    void SubmitPlayerName(const std::optional<std::string>& playerName);
    void SendLeaderboard(int score);
    void GetLeaderboardCurrentPosition();
};

namespace run_names {

// A typed name as it is stored and sent: zero-width spaces cut from both ends; then an absent,
// empty or one-blank name becomes "Player" and a number below 9999, and a name of two
// characters or fewer gets two blanks appended. Nothing else changes.
std::string Normalise(const std::optional<std::string>& typed);

}  // namespace run_names

}  // namespace zalvoria
