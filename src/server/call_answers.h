#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zalvoria {

// The `data` objects of the game's calls, written straight as JSON text; every store answers
// through these.

// One row of a leaderboard answer, with the player's name when the player has one.
struct NamedRow {
    uint64_t player = 0;
    int32_t value = 0;
    size_t position = 0;
    std::optional<std::string_view> displayName;
};

// The `data` of GetLeaderboard and GetLeaderboardAroundPlayer:
// {"Leaderboard":[{"PlayFabId","DisplayName"?,"StatValue","Position","Profile":{"PlayerId",
// "TitleId","DisplayName"?}}...],"Version":0}. An entry names its player whenever the player has
// a name; the profile only when `showDisplayName`.
std::string BoardAnswer(const std::vector<NamedRow>& rows, const std::string& titleId,
                        bool showDisplayName);

// The `data` of LoginWithCustomID. `profileName` is the player's name for the profile, when the
// player has one and the request asked to see it.
struct LoginAnswerFields {
    uint64_t player = 0;
    std::string sessionTicket;
    int64_t ticketExpires = 0;
    bool newlyCreated = false;
    int64_t previousLogin = 0;
    bool wantsProfile = false;
    const std::string* profileName = nullptr;
};
std::string LoginAnswer(const LoginAnswerFields& fields, const std::string& titleId);

// {"DisplayName": name}.
std::string NameAnswer(const std::string& name);

// "2024-05-01T08:30:00.000Z" of Unix seconds.
std::string IsoTime(int64_t unixSeconds);

}  // namespace zalvoria
