#pragma once

#include <string>

#include "platform/storage/preference_store.h"

namespace zalvoria {

// The preference key that holds the install id; no key of the game has this name.
inline constexpr const char* kInstallIdKey = "Install Id";

// This install's own identifier, which stands in for a device id (the leaderboard login uses
// it): 128 random bits from std::random_device written as 32 lower-case hex digits. Made on the
// first call and stored in `store`, so every later call, after a restart too, gives the same
// text. It is never drawn from the hardware, so it says nothing about the phone and goes away
// with the game's data. A stored value that is not such a text is replaced by a fresh id.
std::string InstallId(PreferenceStore& store);

}  // namespace zalvoria
