/*
 * Collects a run's log lines in a string and moves them to disk in batches. Write appends under
 * lines_; Flush, called by the writer thread, by Write for urgent lines and by the destructor,
 * swaps the string out and writes it under disk_. The locks are taken in the order disk_, then
 * lines_, so Flush must not be called with lines_ held.
 */
#include "platform/services/log_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace zalvoria {

namespace {

constexpr const char* kCutLine = "(the log of this run stops here: it reached its size limit)\n";

}  // namespace

std::filesystem::path LogFile::RunFile(const std::filesystem::path& folder, int back) {
    return folder /
           (back == 0 ? std::string("zalvoria.log") : "zalvoria." + std::to_string(back) + ".log");
}

std::unique_ptr<LogFile> LogFile::Open(const std::filesystem::path& folder, std::string& error,
                                       std::size_t limit) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = "cannot make the log folder " + folder.string() + ": " + ec.message();
            return nullptr;
        }
        ::chmod(folder.c_str(), 0700);
    }
    // The oldest kept run goes; the others move one place along.
    std::filesystem::remove(RunFile(folder, kRunsKept - 1), ec);
    // Runs from the oldest down, so each target name has already been vacated; the other way round
    // would overwrite runs. Errors are ignored, as early runs have no older files.
    for (int back = kRunsKept - 2; back >= 0; --back) {
        std::filesystem::rename(RunFile(folder, back), RunFile(folder, back + 1), ec);
    }
    const std::filesystem::path file = RunFile(folder);
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write the log " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The lines gather in memory and reach the file a block at a time, from the writer.
    std::setvbuf(f, nullptr, _IONBF, 0);
    return std::unique_ptr<LogFile>(new LogFile(f, limit));
}

// writer_ is the last member declared, so all that WriteLoop uses exists before the thread starts.
LogFile::LogFile(std::FILE* file, std::size_t limit)
    : file_(file), limit_(limit), writer_([this] { WriteLoop(); }) {}

LogFile::~LogFile() {
    {
        std::lock_guard lock(lines_);
        stopping_ = true;
    }
    wake_.notify_one();
    // The thread must be gone before the file closes; the Flush after it takes lines it left
    // pending.
    writer_.join();
    Flush();
    std::fclose(file_);
}

void LogFile::Write(const std::string& line) {
    {
        std::lock_guard lock(lines_);
        if (cut_) {
            return;
        }
        static const std::size_t cutLength = std::strlen(kCutLine);
        // Room for the cut line is held back, so adding it still fits the limit. Later lines are
        // dropped, errors included.
        if (written_ + line.size() + 1 + cutLength > limit_) {
            pending_ += kCutLine;
            cut_ = true;
        } else {
            pending_ += line;
            pending_ += '\n';
            written_ += line.size() + 1;
            if (!IsTerminalLine(line)) {
                return;
            }
        }
    }
    Flush();
}

void LogFile::Flush() {
    // Held from the swap to the end of the write, so a later batch cannot overtake an earlier one.
    // lines_ is held only for the swap.
    std::lock_guard disk(disk_);
    std::string out;
    {
        std::lock_guard lock(lines_);
        out.swap(pending_);
    }
    if (!out.empty()) {
        std::fwrite(out.data(), 1, out.size(), file_);
        std::fflush(file_);
    }
}

void LogFile::WriteLoop() {
    std::unique_lock lock(lines_);
    while (!stopping_) {
        // A wake-up without cause merely flushes early.
        wake_.wait_for(lock, std::chrono::duration<double>(kWriteSeconds));
        if (pending_.empty()) {
            continue;
        }
        // Flush locks lines_ itself, and a std::mutex cannot be locked twice by one thread. A stop
        // set meanwhile is seen by the loop condition.
        lock.unlock();
        Flush();
        lock.lock();
    }
}

bool IsTerminalLine(const std::string& line) {
    return line.starts_with("error:") || line.starts_with("warning:");
}

}  // namespace zalvoria
