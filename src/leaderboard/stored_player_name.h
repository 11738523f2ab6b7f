#pragma once

#include <string>

namespace zalvoria {

// The text key the player's name is kept under.
inline constexpr const char* kPlayerNameKey = "Player Username";

// The stored name, under the key of the live PlayerInfo (the usual key when none lives in the
// scene); empty when the player never gave one.
std::string StoredPlayerName();

}  // namespace zalvoria
