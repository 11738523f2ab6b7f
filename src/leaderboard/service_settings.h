#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/http_backend.h"

namespace zalvoria {

class PreferenceStore;

// Which leaderboard service the game talks to. The stored settings are what the settings
// screen writes; a classroom's server or a hosted title is chosen there once and kept.
inline constexpr const char* kServerSettingKey = "Leaderboard Server";
inline constexpr const char* kTitleSettingKey = "Leaderboard Title";
inline constexpr const char* kDefaultTitleId = "ZALV1";

// A title id as a teacher types it: 1 to 64 letters, digits, "-" or "_"; nullopt otherwise.
std::optional<std::string> ParseTitleId(std::string_view text);

// The service's base URL and title id, first found of: the command line (--server, --title;
// the caller has already put ZALVORIA_SERVER in place of a missing --server), the stored
// settings, then the local server that `make play` starts with its default title. A stored
// value that is no plain base URL or title id is passed over with one line to `warn`.
HttpBackendSettings ChooseLeaderboardService(const std::optional<std::string>& url,
                                             const std::optional<std::string>& title,
                                             const PreferenceStore& store,
                                             const std::function<void(std::string)>& warn);

}  // namespace zalvoria
