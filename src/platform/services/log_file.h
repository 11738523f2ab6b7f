#pragma once

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace zalvoria {

// A run's debug lines on disk, word for word, one a line, in `<folder>/zalvoria.log`. The runs
// before it move along to zalvoria.1.log ... zalvoria.4.log, so the last five runs are kept
// and the oldest goes. A run's file stops growing at `limit` bytes, with a last line saying it
// was cut. Lines gather in memory and a writer thread of the file's own puts them on the disk
// every kWriteSeconds, so a frame never waits on the disk; a line that names an error or a
// warning is on the disk when Write returns, and so is everything when the file closes.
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

    static constexpr double kWriteSeconds = 0.25;

    void Write(const std::string& line);
    // Puts everything written so far on the disk.
    void Flush();

    // This run's file and the one `back` runs before it.
    static std::filesystem::path RunFile(const std::filesystem::path& folder, int back = 0);

private:
    LogFile(std::FILE* file, std::size_t limit);
    void WriteLoop();

    std::FILE* file_;
    std::size_t limit_;
    std::size_t written_ = 0;  // what Write has taken, cut line included
    bool cut_ = false;
    std::mutex disk_;  // held while the file is written, so lines reach it in order
    std::mutex lines_;
    std::condition_variable wake_;
    std::string pending_;  // taken but not yet on the disk
    bool stopping_ = false;
    std::thread writer_;
};

// Whether a debug line is one the terminal shows by default: the program's own "error:" and
// "warning:" lines.
bool IsTerminalLine(const std::string& line);

}  // namespace zalvoria
