#include "platform/services/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zalvoria {

namespace {

// Writes everything to `fd`, going on after short writes and interruptions.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

bool Fail(const std::filesystem::path& file, std::string& error, int code) {
    error = "cannot write " + file.string() + ": " + std::strerror(code);
    return false;
}

bool WriteIntoExisting(const std::filesystem::path& file, std::string_view bytes,
                       std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Fail(file, error, errno);
    }
    // Non-blocking only so that opening a pipe without a reader fails; the writes may wait.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        return Fail(file, error, errno);
    }
    return written ? true : Fail(file, error, writeError);
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            return Fail(file, error, EISDIR);
        }
        return WriteIntoExisting(file, bytes, error);
    }

    std::filesystem::path part = file;
    part += ".part-" + std::to_string(::getpid());
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(file, error, errno);
    }
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(part.c_str(), file.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(part.c_str());
        return Fail(file, error, code);
    }
    return true;
}

}  // namespace zalvoria
