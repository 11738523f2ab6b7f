/*
 * Keeps a second process off a data folder with a lock that lasts as long as a descriptor stays
 * open. Take opens the file, locks it and hands the descriptor to a FolderLock, whose destructor
 * closes it.
 */
#include "platform/services/folder_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zalvoria {

FolderLock::Outcome FolderLock::Take(const std::filesystem::path& folder,
                                     std::optional<FolderLock>& lock, std::string& error) {
    const std::filesystem::path file = folder / "zalvoria.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return Outcome::failed;
    }
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // F_SETLK fails at once instead of waiting. The lock belongs to the process, and closing any
    // of its descriptors for this file drops it, so other code must not open the file.
    if (::fcntl(fd, F_SETLK, &whole) != 0) {
        // Saved first, because close may change errno.
        const int why = errno;
        ::close(fd);
        if (why == EACCES || why == EAGAIN) {
            error = "Zalvoria is already running on the data folder " + folder.string();
            return Outcome::heldElsewhere;
        }
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return Outcome::failed;
    }
    // The temporary is moved from and left with -1, so its destructor does not close the
    // descriptor.
    lock.emplace(FolderLock(fd));
    return Outcome::taken;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace zalvoria
