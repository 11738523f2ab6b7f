#include "platform/services/data_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>

namespace zalvoria {
namespace {

using Getenv = std::function<const char*(const char*)>;

// The value of `variable` when it is usable as a base folder: set, not empty and absolute.
// The XDG rules say to ignore a relative one.
std::optional<std::filesystem::path> AbsoluteFolder(const Getenv& getenv, const char* variable) {
    const char* value = getenv(variable);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

// $<variable>, or $HOME/<underHome> when that is not usable.
std::filesystem::path BaseFolder(const Getenv& getenv, const char* variable,
                                 const char* underHome) {
    if (auto base = AbsoluteFolder(getenv, variable)) {
        return *base;
    }
    const auto home = AbsoluteFolder(getenv, "HOME");
    if (!home) {
        throw std::runtime_error(std::string("no folder for the game's data: neither ") + variable +
                                 " nor HOME is an absolute path; start with --data-dir");
    }
    return *home / underHome;
}

// Makes `folder` and its missing parents one at a time, each with mode 0700 from the start, so
// none is ever open to other accounts, not even for a moment.
void MakeFolder(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        if (part.empty()) {
            continue;
        }
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::filesystem::filesystem_error(
                "cannot make the game's data folder", made,
                std::error_code(errno, std::generic_category()));
        }
    }
    if (!std::filesystem::is_directory(folder)) {
        throw std::filesystem::filesystem_error("the game's data folder is not a folder", folder,
                                                std::make_error_code(std::errc::not_a_directory));
    }
}

}  // namespace

DataFolders ResolveDataFolders(const std::optional<std::filesystem::path>& dataDir,
                               const std::function<const char*(const char*)>& getenv) {
    DataFolders folders;
    if (dataDir) {
        folders = {*dataDir, *dataDir / "cache", *dataDir / "logs"};
    } else {
        folders = {BaseFolder(getenv, "XDG_DATA_HOME", ".local/share") / "zalvoria",
                   BaseFolder(getenv, "XDG_CACHE_HOME", ".cache") / "zalvoria",
                   BaseFolder(getenv, "XDG_STATE_HOME", ".local/state") / "zalvoria"};
    }
    MakeFolder(folders.persistent);
    MakeFolder(folders.temporary);
    return folders;
}

}  // namespace zalvoria
