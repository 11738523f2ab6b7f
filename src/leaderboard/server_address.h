#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// The leaderboard server's base URL as a teacher types it: "http://" or "https://", a host
// name or address, an optional port, and nothing after it but an optional "/". Gives the URL
// without the trailing "/", or nullopt for anything else (a path, a query, user details,
// spaces), so a setting can never smuggle a different request into the client.
std::optional<std::string> ParseServerBaseUrl(std::string_view text);

// The base URL the game uses when the command line names none: the ZALVORIA_SERVER variable
// when it holds a valid URL, otherwise the local server that `make play` starts.
inline constexpr const char* kLocalServerUrl = "http://127.0.0.1:8787";

}  // namespace zalvoria
