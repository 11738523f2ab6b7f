#include "platform/services/file_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/services/file_calls.h"
#include "platform/services/random.h"

namespace zalvoria {

namespace {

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

constexpr std::string_view kPartMark = ".part-";

// A part file's name taken apart: "<of>.part-<writer>".
struct PartName {
    std::string of;
    pid_t writer = 0;
};

// The parts of a name WriteWholeFile gives its part files; nothing for any other name.
std::optional<PartName> ReadPartName(const std::string& name) {
    const std::size_t mark = name.rfind(kPartMark);
    if (mark == std::string::npos || mark == 0) {
        return std::nullopt;
    }
    const std::string digits = name.substr(mark + kPartMark.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return PartName{name.substr(0, mark), pid_t(std::stol(digits))};
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryDigits = 16;

// Whether `name` is one OpenFreshTemporary gives.
bool IsTemporaryName(const std::string& name) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark == 0 ||
        name.size() != mark + kTemporaryMark.size() + kTemporaryDigits) {
        return false;
    }
    return name.find_first_not_of("0123456789abcdef", mark + kTemporaryMark.size()) ==
           std::string::npos;
}

// Whether the process that wrote a part file is gone, so the file will never be finished.
bool WriterGone(pid_t writer) {
    return writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH;
}

// The part files in `folder` that will never be finished; with `of`, only that file's.
std::vector<std::filesystem::path> StaleParts(const std::filesystem::path& folder,
                                              const std::string& of) {
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const auto part = ReadPartName(name);
        const bool temporary = of.empty() && IsTemporaryName(name);
        if ((!temporary &&
             (!part || (!of.empty() && part->of != of) || !WriterGone(part->writer))) ||
            entry.is_symlink(ec) || !entry.is_regular_file(ec)) {
            continue;
        }
        stale.push_back(entry.path());
    }
    return stale;
}

}  // namespace

std::vector<std::filesystem::path> ClearStaleParts(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> removed;
    std::error_code ec;
    for (const auto& part : StaleParts(folder, "")) {
        if (std::filesystem::remove(part, ec)) {
            removed.push_back(part);
        }
    }
    return removed;
}

bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    // A link under the name is not written through nor replaced.
    struct stat standing {};
    if (::lstat(file.c_str(), &standing) == 0 && S_ISLNK(standing.st_mode)) {
        return Fail(file, error, ELOOP);
    }
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        if (S_ISDIR(existing.st_mode)) {
            return Fail(file, error, EISDIR);
        }
        return WriteIntoExisting(file, bytes, error);
    }

    // What an earlier run left of this file when it was stopped halfway goes first.
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    for (const auto& stale : StaleParts(folder, file.filename().string())) {
        std::filesystem::remove(stale, ec);
    }
    std::filesystem::path part = file;
    part += std::string(kPartMark) + std::to_string(::getpid());
    // Made new, never through whatever was planted under the name.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return Fail(file, error, errno);
    }
    bool ok = WriteAll(fd, bytes) && fileCalls().fsync(fd) == 0;
    int code = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && fileCalls().rename(part.c_str(), file.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(part.c_str());
        return Fail(file, error, code);
    }
    return true;
}

int OpenFreshTemporary(const std::filesystem::path& target, unsigned mode,
                       std::filesystem::path& temporary) {
    // A name already taken is tried again under new digits (a clash means something was
    // planted there, or a stale one of ours).
    for (int attempt = 0; attempt < 4; ++attempt) {
        temporary = target;
        temporary += std::string(kTemporaryMark) + SystemRandomHex(kTemporaryDigits);
        const int fd = ::open(temporary.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

int ReplaceWithTemporary(const std::filesystem::path& temporary,
                         const std::filesystem::path& target) {
    struct stat standing {};
    if (::lstat(target.c_str(), &standing) == 0) {
        if (S_ISLNK(standing.st_mode)) {
            errno = ELOOP;
            return -1;
        }
        if (!S_ISREG(standing.st_mode)) {
            errno = S_ISDIR(standing.st_mode) ? EISDIR : EEXIST;
            return -1;
        }
    } else if (errno != ENOENT) {
        return -1;
    }
    return fileCalls().rename(temporary.c_str(), target.c_str());
}

}  // namespace zalvoria
