/*
 * Works out the four folders the game writes to, makes them, checks that the main one can be used,
 * and carries old settings files to their new place. SettleDataFolders ties the steps together: it
 * looks at a given folder that already exists, lets ResolveDataFolders name and make all four,
 * checks the persistent one, and turns a standard exception into text. MoveEarlierSettings needs
 * folders already settled, because it moves files between two of them. Nothing is remembered
 * between calls.
 */
#include "platform/services/data_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
    // The text is copied into a path at once, because a later change to the environment may
    // invalidate the pointer.
    std::filesystem::path folder(value);
    if (!folder.is_absolute()) {
        return std::nullopt;
    }
    return folder;
}

// $<variable>, or $HOME/<underHome> when that is not usable.
std::filesystem::path BaseFolder(const Getenv& getenv, const char* variable,
                                 const char* underHome) {
    // HOME is read only when the variable is not usable, so a run with all four XDG variables set
    // needs no HOME.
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
    // "/home/ann/.cache" comes apart as "/", "home", "ann" and ".cache", so `made` grows from the
    // root down and each parent is there before its child.
    for (const auto& part : folder) {
        if (part.empty()) {
            continue;
        }
        made /= part;
        // EEXIST is let through whatever stands under the name. A plain file in the middle of the
        // path makes the next mkdir fail; one at the end is caught after the loop.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            throw std::filesystem::filesystem_error(
                "cannot make the game's data folder", made,
                std::error_code(errno, std::generic_category()));
        }
    }
    // This follows links, so a link to a folder is accepted. An empty path makes nothing in the
    // loop and is refused here.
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
        // The values go in by the order of the fields: persistent, temporary, config, state. All
        // four have the same type, so the compiler would not notice a swap.
        folders = {*dataDir, *dataDir / "cache", *dataDir / "config", *dataDir / "state"};
    } else {
        folders = {BaseFolder(getenv, "XDG_DATA_HOME", ".local/share") / "zalvoria",
                   BaseFolder(getenv, "XDG_CACHE_HOME", ".cache") / "zalvoria",
                   BaseFolder(getenv, "XDG_CONFIG_HOME", ".config") / "zalvoria",
                   BaseFolder(getenv, "XDG_STATE_HOME", ".local/state") / "zalvoria"};
    }
    // The four paths are settled before the first is made, so an unusable HOME throws with nothing
    // created. A failure in this loop leaves the folders made before it in place.
    for (const auto* folder :
         {&folders.persistent, &folders.temporary, &folders.config, &folders.state}) {
        MakeFolder(*folder);
    }
    return folders;
}

std::optional<std::string> DataFolderProblem(const std::filesystem::path& folder) {
    if (::access(folder.c_str(), R_OK | X_OK) != 0) {
        return "cannot open " + folder.string() + " (" + std::strerror(errno) + ")";
    }
    std::error_code ec;
    const std::filesystem::path store = folder / "prefs.sqlite";
    // symlink_status looks at the name itself, where status would follow the link and never report
    // one. A store that does not exist yet is no link, so a first run passes.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(store, ec))) {
        return store.string() + " is a link, not the game's own store";
    }
    return std::nullopt;
}

DataFolders SettleDataFolders(const std::optional<std::filesystem::path>& dataDir,
                              std::optional<std::string>& problem) {
    problem.reset();
    DataFolders folders;
    try {
        // A folder given that is there already is looked at before anything is made in it.
        std::error_code ec;
        // With the error code, a folder that cannot be looked at counts as not there, and
        // ResolveDataFolders then finds the reason.
        if (dataDir && std::filesystem::is_directory(*dataDir, ec)) {
            problem = DataFolderProblem(*dataDir);
            if (problem) {
                return folders;
            }
        }
        folders = ResolveDataFolders(dataDir);
        // Here `folders` is already filled in, while the early return and the exceptions leave its
        // paths empty. Callers must therefore judge by `problem`, not by empty paths.
        problem = DataFolderProblem(folders.persistent);
    } catch (const std::filesystem::filesystem_error& e) {
        // This handler has to stand before the one for std::exception, its base class. path1 is
        // the folder that failed, which may be a parent of the one wanted.
        problem = "cannot make " + e.path1().string() + " (" + e.code().message() + ")";
    } catch (const std::exception& e) {
        problem = e.what();
    }
    return folders;
}

std::vector<std::string> MoveEarlierSettings(const DataFolders& folders) {
    std::vector<std::string> lines;
    for (const char* name : kEarlierSettingsFiles) {
        const std::filesystem::path from = folders.persistent / name;
        const std::filesystem::path to = folders.config / name;
        std::error_code error;
        // Only a regular file counts: a link or a missing file is passed over without a line, so a
        // call after a successful move reports nothing.
        if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(from, error))) {
            continue;
        }
        // This has to come before the rename, which would silently replace a file at `to`. Even a
        // link that leads nowhere counts as being there.
        if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) {
            std::filesystem::remove(from, error);
            lines.push_back("dropped " + from.string() + ", older than " + to.string() +
                            (error ? " (cannot remove it: " + error.message() + ")" : ""));
            continue;
        }
        std::filesystem::rename(from, to, error);
        if (error == std::errc::cross_device_link) {
            // The settings folder is on another file system: a copy, then the old one goes.
            error.clear();
            if (std::filesystem::copy_file(from, to, error)) {
                std::filesystem::remove(from, error);
            } else {
                // A second error code keeps the copy's own error for the line reported below.
                std::error_code ignored;
                std::filesystem::remove(to, ignored);  // no half copy is taken for the settings
            }
        }
        lines.push_back((error ? "cannot move " : "moved ") + from.string() + " to " + to.string() +
                        (error ? ": " + error.message() : ""));
    }
    return lines;
}

}  // namespace zalvoria
