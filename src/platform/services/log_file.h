#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zalvoria {

// A run's debug lines on disk, word for word, one a line, in `<folder>/zalvoria.log`. The runs
// before it move along to zalvoria.1.log ... zalvoria.4.log, so the last five runs are kept
// and the oldest goes. A run's file stops growing at `limit` bytes, with a last line saying it
// was cut. Lines are buffered; a line that names an error or a warning is flushed at once, and
// so is everything when the file closes.
class LogFile {
public:
    static constexpr int kRunsKept = 5;
    static constexpr std::size_t kLimit = 1024 * 1024;

    // Makes the folder (0700) when missing; null with `error` when the file cannot be opened.
    static std::unique_ptr<LogFile> Open(const std::filesystem::path& folder, std::string& error,
                                         std::size_t limit = kLimit);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(const std::string& line);
    void Flush();

    // This run's file and the one `back` runs before it.
    static std::filesystem::path RunFile(const std::filesystem::path& folder, int back = 0);

private:
    static constexpr std::size_t kBuffered = 64 * 1024;

    LogFile(std::FILE* file, std::size_t limit) : file_(file), limit_(limit) {
        buffer_.reserve(kBuffered + 4096);
    }
    std::FILE* file_;
    std::string buffer_;
    std::size_t limit_;
    std::size_t written_ = 0;
    bool cut_ = false;
};

// Whether a debug line is one the terminal shows by default: the program's own "error:" and
// "warning:" lines.
bool IsTerminalLine(const std::string& line);

}  // namespace zalvoria
