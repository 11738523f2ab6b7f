#pragma once

// The built zalvoria-server as a child process on a free loopback port, for the game's client
// tests: they talk to the real thing over real HTTP, never to a stand-in.

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include <stdexcept>
#include <string>
#include <vector>
#include "backend/silent_port.h"
#include "child_process.h"
#include "loopback_port.h"

namespace zalvoria::testing {

class LeaderboardServerProcess {
public:
    // Starts the server over `database` (made when missing) without rate limits; `port` 0
    // picks a free one it can be started again on.
    explicit LeaderboardServerProcess(std::filesystem::path database, int port = 0)
        : database_(std::move(database)) {
        Start(port != 0 ? port : FreePort());
    }
    ~LeaderboardServerProcess() { Kill(); }
    LeaderboardServerProcess(const LeaderboardServerProcess&) = delete;
    LeaderboardServerProcess& operator=(const LeaderboardServerProcess&) = delete;

    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    bool running() const { return pid_ > 0; }

    // Ends the server at once, as a pulled plug would; what it acknowledged is on disk.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (output_ >= 0) {
            close(output_);
            output_ = -1;
        }
    }

    // Starts it again over the same database, on the same port when it is still free.
    void Restart() {
        const int port = port_;
        Kill();
        Start(port);
    }

private:
    void Start(int port) {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) {
            throw std::runtime_error("no pipe");
        }
        std::vector<std::string> args = {ZALVORIA_SERVER_BINARY,
                                         "--port",
                                         std::to_string(port),
                                         "--db",
                                         database_.string(),
                                         "--player-limit",
                                         "0",
                                         "--address-limit",
                                         "0",
                                         "--threads",
                                         "16"};
        pid_ = Spawn(args, out[1]);
        close(out[1]);
        output_ = out[0];
        if (pid_ < 0) {
            throw std::runtime_error("cannot start " + args[0]);
        }
        // The first line comes once the server takes calls; reading it waits until then.
        std::string line;
        char c;
        while (read(output_, &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        const std::string expected = "listening on 127.0.0.1:";
        if (line.rfind(expected, 0) != 0) {
            Kill();
            throw std::runtime_error("the server did not start: \"" + line + "\"");
        }
        port_ = std::stoi(line.substr(expected.size()));
    }

    std::filesystem::path database_;
    pid_t pid_ = -1;
    int output_ = -1;
    int port_ = 0;
};

}  // namespace zalvoria::testing
