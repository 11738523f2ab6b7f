#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// The leaderboard server's base URL as a teacher types it: "http://" or "https://", a host
// name (labels of letters, digits and inner hyphens, 63 characters each, 253 in all) or an
// IPv4 address or an IPv6 one in brackets, an optional port (1 to 65535), and nothing after it
// but an optional "/". Gives the URL without the trailing "/", or nullopt for anything else
// (a path, a query, user details, spaces, "-", "...", "0"), so a setting can never smuggle a
// different request into the client nor keep a host the next start cannot reach.
std::optional<std::string> ParseServerBaseUrl(std::string_view text);

// The base URL the game uses when the command line names none: the ZALVORIA_SERVER variable
// when it holds a valid URL, otherwise the local server that `make play` starts.
inline constexpr const char* kLocalServerUrl = "http://127.0.0.1:8787";

}  // namespace zalvoria
