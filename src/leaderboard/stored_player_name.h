#pragma once

#include <string>

namespace zalvoria {

// The text key the player's name is kept under.
inline constexpr const char* kPlayerNameKey = "Player Username";

// The stored name; empty when the player never gave one.
std::string StoredPlayerName();

}  // namespace zalvoria
