/*
 * Keeps one process-wide table of function pointers, which WriteAll reads again at each turn, so a
 * replaced call takes effect from the next write on.
 */
#include "platform/services/file_calls.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zalvoria {

FileCalls SystemFileCalls() {
    return {&::write, &::fsync, &std::rename};
}

FileCalls& fileCalls() {
    static FileCalls calls = SystemFileCalls();
    return calls;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = fileCalls().write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            errno = n == 0 ? EIO : errno;
            return false;
        }
        // After 3 of 10 bytes are taken, the next turn offers the other 7.
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace zalvoria
