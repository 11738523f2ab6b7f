#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

namespace zalvoria {

// Where the game keeps what it writes: `persistent` for preferences and solved lists,
// `temporary` for what may be lost (the screenshot shared from the game).
// `state` for the logs of the last runs; it is made when the first log is written.
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path temporary;
    std::filesystem::path state;
};

// Settles both folders and makes any that are missing, with their missing parents, readable
// by the player's account alone (0700); folders that exist keep their mode.
// - With `dataDir` (from --data-dir): DIR, DIR/cache and DIR/logs, whatever the environment
//   says.
// - Else $XDG_DATA_HOME/zalvoria, $XDG_CACHE_HOME/zalvoria and $XDG_STATE_HOME/zalvoria, where
//   a variable that is unset, empty or not an absolute path stands for $HOME/.local/share,
//   $HOME/.cache and $HOME/.local/state.
// `getenv` reads the environment; tests hand in their own.
// Throws std::runtime_error when a folder depends on $HOME and it is unset, empty or relative,
// and std::filesystem::filesystem_error when a folder cannot be made.
DataFolders ResolveDataFolders(const std::optional<std::filesystem::path>& dataDir,
                               const std::function<const char*(const char*)>& getenv = std::getenv);

}  // namespace zalvoria
