#pragma once

// The game headless with its output read back line by line as it comes, and, when it plays
// `--script -`, its script fed one command at a time, so that a test can look at what the game
// shows before it chooses the next command. The driver answers each command before it reads
// the next, so game time stands still while the test reads. A test may also kill it (SIGKILL)
// after any line.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

namespace zalvoria::testing {

class WatchedGame {
public:
    // Standard error goes with the output, or nowhere.
    enum class Errors { dropped, withOutput };

    explicit WatchedGame(const std::vector<std::string>& argv, Errors errors = Errors::dropped) {
        // A game that ended early must not end the test with it when a command is sent.
        ::signal(SIGPIPE, SIG_IGN);
        std::vector<char*> args;
        for (const std::string& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        int commands[2];
        int answers[2];
        // Close-on-exec: no other game started meanwhile keeps an end of them open.
        if (::pipe2(commands, O_CLOEXEC) != 0 || ::pipe2(answers, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipes for the game");
        }
        pid_ = ::fork();
        if (pid_ < 0) {
            throw std::runtime_error("cannot fork");
        }
        if (pid_ == 0) {
            const int error = errors == Errors::withOutput
                                  ? answers[1]
                                  : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (::dup2(commands[0], STDIN_FILENO) < 0 || ::dup2(answers[1], STDOUT_FILENO) < 0 ||
                error < 0 || ::dup2(error, STDERR_FILENO) < 0) {
                _exit(125);
            }
            ::execve(args[0], args.data(), environ);
            _exit(127);
        }
        ::close(commands[0]);
        ::close(answers[1]);
        in_ = commands[1];
        out_ = answers[0];
    }

    ~WatchedGame() {
        ::close(in_);
        ::close(out_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

    WatchedGame(const WatchedGame&) = delete;
    WatchedGame& operator=(const WatchedGame&) = delete;

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        for (std::size_t done = 0; done < line.size();) {
            const ssize_t n = ::write(in_, line.data() + done, line.size() - done);
            if (n <= 0) {
                return;  // the game has ended; reading says so
            }
            done += std::size_t(n);
        }
    }

    // The next line the game printed (the last one even without its line end); nullopt once
    // it has ended.
    std::optional<std::string> Line() {
        for (;;) {
            if (const auto end = buffer_.find('\n'); end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n <= 0) {
                if (buffer_.empty()) {
                    return std::nullopt;
                }
                return std::exchange(buffer_, {});
            }
            buffer_.append(chunk, std::size_t(n));
        }
    }

    void Kill() { ::kill(pid_, SIGKILL); }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

}  // namespace zalvoria::testing
