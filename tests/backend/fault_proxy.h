#pragma once

// A loopback proxy in front of a real leaderboard server that spoils the answers of statistics
// updates (or of another call, by its path) after the server took them: the update is applied,
// and the client hears nothing, a dropped connection, an error or garbage. Every other call
// passes through. It also keeps the update ids the client sent, in order, and the path of
// every call.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "backend/fault_server.h"

namespace zalvoria::testing {

enum class AfterCommit {
    slow,        // holds the answer until the client gives up
    dropped,     // closes the connection without an answer
    error500,    // answers 500 with the service's error envelope
    garbage,     // answers with bytes that are no HTTP
    throttled,   // answers 429 with retryAfterSeconds
    unavailable  // answers 503
};

class FaultProxy {
public:
    explicit FaultProxy(int upstreamPort) : upstream_(upstreamPort) {
        listener_ = LoopbackListener(port_, stop_);
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~FaultProxy() {
        const char byte = 0;
        (void)!::write(stop_[1], &byte, 1);
        acceptor_.join();
        for (std::thread& t : connections_) {
            t.join();
        }
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // The next `count` statistics updates (or calls to `path`) get `fault` once the server
    // answered them.
    void Spoil(AfterCommit fault, int count,
               const std::string& path = "/Client/UpdatePlayerStatistics") {
        std::lock_guard lock(mutex_);
        spoiledPath_ = path;
        fault_ = fault;
        spoilsLeft_ = count;
    }
    // The path of every call so far, in order.
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    // The X-Zalvoria-Update-Id of every statistics update so far ("" where it had none).
    std::vector<std::string> updateIds() const {
        std::lock_guard lock(mutex_);
        return ids_;
    }

private:
    void Accept() {
        while (true) {
            pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0) {
                return;
            }
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                connections_.emplace_back([this, fd] {
                    Handle(fd);
                    ::close(fd);
                });
            }
        }
    }

    // Waits for `fd` to be readable; false when the proxy stops first or time runs out.
    bool Readable(int fd, int ms) const {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        return ::poll(fds, 2, ms) > 0 && (fds[1].revents & POLLIN) == 0 && fds[0].revents != 0;
    }

    std::string ReadRequest(int fd) const {
        std::string call;
        char chunk[4096];
        while (true) {
            const std::size_t end = call.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = Header(call, "content-length:");
                const std::size_t body = at == std::string::npos ? 0 : std::stoul(call.substr(at));
                if (call.size() >= end + 4 + body) {
                    return call;
                }
            }
            if (!Readable(fd, 5000)) {
                return {};
            }
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) {
                return {};
            }
            call.append(chunk, std::size_t(n));
        }
    }

    // Where the value of header `name` (lower case, with its colon) starts, or npos.
    static std::size_t Header(const std::string& head, const std::string& name) {
        std::string lower = head.substr(0, head.find("\r\n\r\n"));
        for (char& c : lower) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        const std::size_t at = lower.find("\r\n" + name);
        if (at == std::string::npos) {
            return at;
        }
        std::size_t value = at + 2 + name.size();
        while (value < head.size() && head[value] == ' ') {
            ++value;
        }
        return value;
    }

    // The call passed to the server (asked to close after it) and its whole answer.
    std::string Forward(std::string call) const {
        call.insert(call.find("\r\n") + 2, "Connection: close\r\n");
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(std::uint16_t(upstream_));
        std::string answer;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::write(fd, call.data(), call.size()) == ssize_t(call.size())) {
            char chunk[4096];
            while (Readable(fd, 5000)) {
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n <= 0) {
                    break;
                }
                answer.append(chunk, std::size_t(n));
            }
        }
        ::close(fd);
        return answer;
    }

    void Send(int fd, const std::string& bytes) const {
        (void)!::write(fd, bytes.data(), bytes.size());
    }

    void Handle(int fd) {
        const std::string call = ReadRequest(fd);
        if (call.empty()) {
            return;
        }
        const bool statistics = call.find("/Client/UpdatePlayerStatistics") != std::string::npos;
        bool spoiled = false;
        {
            std::lock_guard lock(mutex_);
            const std::size_t path = call.find(' ') + 1;
            paths_.push_back(call.substr(path, call.find(' ', path) - path));
            spoiled = paths_.back() == spoiledPath_;
            if (statistics) {
                const std::size_t at = Header(call, "x-zalvoria-update-id:");
                ids_.push_back(at == std::string::npos
                                   ? std::string()
                                   : call.substr(at, call.find("\r\n", at) - at));
            }
        }
        const std::string answer = Forward(call);
        if (!spoiled || spoilsLeft_.fetch_sub(1) <= 0) {
            Send(fd, answer);
            return;
        }
        switch (fault_.load()) {
            case AfterCommit::slow:
                // Until the client closes its end after its time-out.
                while (Readable(fd, 30000)) {
                    char byte;
                    if (::read(fd, &byte, 1) <= 0) {
                        break;
                    }
                }
                return;
            case AfterCommit::dropped:
                return;
            case AfterCommit::error500:
                Send(fd,
                     HttpAnswer(500, "Internal Server Error",
                                R"({"code":500,"status":"InternalServerError","error":)"
                                R"("InternalServerError","errorCode":1110,"errorMessage":"x"})"));
                return;
            case AfterCommit::garbage:
                Send(fd, "\x16\x03\x01 this is no answer\r\n\r\n");
                return;
            case AfterCommit::throttled:
                Send(fd, HttpAnswer(429, "Too Many Requests",
                                    R"({"code":429,"status":"TooManyRequests","error":)"
                                    R"("APIClientRequestRateLimitExceeded","errorCode":1199,)"
                                    R"("errorMessage":"slow down","retryAfterSeconds":1})",
                                    "Retry-After: 1\r\n"));
                return;
            case AfterCommit::unavailable:
                Send(fd,
                     HttpAnswer(503, "Service Unavailable",
                                R"({"code":503,"status":"ServiceUnavailable","error":)"
                                R"("ServiceUnavailable","errorCode":1123,"errorMessage":"x"})"));
                return;
        }
    }

    int upstream_;
    int listener_ = -1;
    int port_ = 0;
    int stop_[2] = {-1, -1};
    std::atomic<AfterCommit> fault_{AfterCommit::dropped};
    std::atomic<int> spoilsLeft_{0};
    mutable std::mutex mutex_;
    std::vector<std::string> ids_;
    std::vector<std::string> paths_;
    std::string spoiledPath_ = "/Client/UpdatePlayerStatistics";
    std::thread acceptor_;
    std::vector<std::thread> connections_;  // the acceptor's alone until it is joined
};

}  // namespace zalvoria::testing
