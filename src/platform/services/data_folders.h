#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace zalvoria {

// Where the game keeps what it writes: `persistent` for preferences and solved lists,
// `temporary` for what may be lost (the screenshot shared from the game).
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path temporary;
};

// Settles both folders and makes any that are missing, with their missing parents, readable
// by the player's account alone (0700); folders that exist keep their mode.
// - With `dataDir` (from --data-dir): DIR and DIR/cache, whatever the environment says.
// - Else $XDG_DATA_HOME/zalvoria and $XDG_CACHE_HOME/zalvoria, where a variable that is unset,
//   empty or not an absolute path stands for $HOME/.local/share and $HOME/.cache.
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

}  // namespace zalvoria
