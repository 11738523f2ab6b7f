#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zalvoria {

// Where the game keeps what it writes, apart as the XDG base folders say:
// - `persistent`: the player's data, the preferences (prefs.sqlite, every key) and solved lists;
// - `temporary`: what may be lost (the screenshot shared from the game);
// - `config`: the settings of this machine's window (its size, the renderer, full screen);
// - `state`: what the game notes about its own runs (its logs).
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path temporary;
    std::filesystem::path config;
    std::filesystem::path state;
};

// Settles the four folders and makes any that are missing, with their missing parents, readable
// by the player's account alone (0700); folders that exist keep their mode.
// - With `dataDir` (from --data-dir): DIR, DIR/cache, DIR/config and DIR/state, whatever the
//   environment says, so a run given its own folder shares nothing with another.
// - Else $XDG_DATA_HOME/zalvoria, $XDG_CACHE_HOME/zalvoria, $XDG_CONFIG_HOME/zalvoria and
//   $XDG_STATE_HOME/zalvoria, where a variable that is unset, empty or not an absolute path
//   stands for $HOME/.local/share, $HOME/.cache, $HOME/.config and $HOME/.local/state.
// `getenv` reads the environment; tests hand in their own.
// Throws std::runtime_error when a folder depends on $HOME and it is unset, empty or relative,
// and std::filesystem::filesystem_error when a folder cannot be made.
DataFolders ResolveDataFolders(const std::optional<std::filesystem::path>& dataDir,
                               const std::function<const char*(const char*)>& getenv = std::getenv);

// Why the game cannot use `folder` at all, or nothing: a folder it cannot enter or read
// (another account's), or a store under it that is a link rather than the game's own file. A
// folder that takes no writes (read-only, full) is usable: what it holds is shown.
std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder);

// Settles the folders as ResolveDataFolders does and checks the persistent one; a folder that
// cannot be made or used comes back as one readable reason in `problem` (the folders are then
// not to be used).
DataFolders SettleDataFolders(const std::optional<std::filesystem::path>& dataDir,
                              std::optional<std::string>& problem);

// The window's settings an earlier release kept in the data folder.
inline constexpr const char* kEarlierSettingsFiles[] = {"window-size.txt", "renderer.txt"};

// Moves each of those files from `persistent` to `config`, once: where `config` already has
// one, the one in the data folder is older and goes. Returns a line for each file moved or
// dropped; one that cannot be moved stays where it is (the window then opens as on a first
// start) and is said in its line too.
std::vector<std::string> MoveEarlierSettings(const DataFolders& folders);

}  // namespace zalvoria
