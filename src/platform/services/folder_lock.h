#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace zalvoria {

// One copy of the game per data folder: a lock (fcntl, on `<folder>/zalvoria.lock`) held for
// the process's life. The kernel lets go of it when the process ends however it ends (a kill
// too), so a crash never leaves the folder locked.
class FolderLock {
public:
    enum class Outcome { taken, heldElsewhere, failed };

    // Takes the lock; `error` says why when it is held by another process or cannot be had.
    static Outcome Take(const std::filesystem::path& folder, std::optional<FolderLock>& lock,
                        std::string& error);
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace zalvoria
