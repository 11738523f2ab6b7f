#include "platform/sdl/whole_file.h"

#include <unistd.h>

#include "platform/services/file_calls.h"
#include "platform/services/file_write.h"

namespace zalvoria {

bool WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
    // A fresh temporary beside it, never through a link planted under a name of its own, and
    // no rename over anything but a plain file.
    std::filesystem::path partial;
    const int fd = OpenFreshTemporary(file, 0600, partial);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, text);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ReplaceWithTemporary(partial, file) != 0) {
        ::unlink(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace zalvoria
