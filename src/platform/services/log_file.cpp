#include "platform/services/log_file.h"

#include <sys/stat.h>

#include <cerrno>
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
    for (int back = kRunsKept - 2; back >= 0; --back) {
        std::filesystem::rename(RunFile(folder, back), RunFile(folder, back + 1), ec);
    }
    const std::filesystem::path file = RunFile(folder);
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write the log " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    // The lines gather in memory and reach the file a block at a time.
    std::setvbuf(f, nullptr, _IONBF, 0);
    return std::unique_ptr<LogFile>(new LogFile(f, limit));
}

LogFile::~LogFile() {
    Flush();
    std::fclose(file_);
}

void LogFile::Write(const std::string& line) {
    if (cut_) {
        return;
    }
    static const std::size_t cutLength = std::strlen(kCutLine);
    if (written_ + line.size() + 1 + cutLength > limit_) {
        buffer_ += kCutLine;
        cut_ = true;
        Flush();
        return;
    }
    buffer_ += line;
    buffer_ += '\n';
    written_ += line.size() + 1;
    if (buffer_.size() >= kBuffered || IsTerminalLine(line)) {
        Flush();
    }
}

void LogFile::Flush() {
    if (!buffer_.empty()) {
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_);
        buffer_.clear();
    }
    std::fflush(file_);
}

bool IsTerminalLine(const std::string& line) {
    return line.starts_with("error:") || line.starts_with("warning:");
}

}  // namespace zalvoria
