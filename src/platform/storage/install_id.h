#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/preference_store.h"

namespace zalvoria {

// The file, in the persistent folder, that holds the install id. It lies beside the preference
// store and not in it, so wiping the preferences (a reset of the game's settings) keeps the
// install, and with it the player's one account on the leaderboard.
inline constexpr const char* kInstallIdFile = "install-id";
// The preference key where earlier versions of the game kept the install id; read once, moved
// into the file and deleted.
inline constexpr const char* kInstallIdKey = "Install Id";

// This install's own identifier, which stands in for a device id (the leaderboard login uses
// it): 128 random bits from std::random_device written as 32 lower-case hex digits. Made on the
// first call and written to `folder`/install-id (mode 0600, replaced atomically), so every later
// call, after a restart too, gives the same text. It is never drawn from the hardware, so it
// says nothing about the phone and goes away with the game's data.
// - A file that holds no such text is replaced by a fresh id.
// - Without a file, a valid id under kInstallIdKey in `earlier` is taken over (the same
//   account as before), written to the file and deleted from the store.
// - When the file cannot be written the id is still returned; the next start makes a new one.
std::string InstallId(const std::filesystem::path& folder, PreferenceStore* earlier = nullptr);

// Whether `text` is an install id: 32 lower-case hex digits.
bool IsInstallId(const std::string& text);

// The id an install-id file's bytes hold: its first line when that is an install id. Only the
// file's first 256 bytes are ever read.
std::optional<std::string> ParseInstallIdFile(std::string_view bytes);

}  // namespace zalvoria
