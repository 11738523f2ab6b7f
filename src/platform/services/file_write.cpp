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
        const auto part = ReadPartName(entry.path().filename().string());
        if (!part || (!of.empty() && part->of != of) || !WriterGone(part->writer) ||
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
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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

}  // namespace zalvoria
