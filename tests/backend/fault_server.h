#pragma once

// A leaderboard service on loopback that misbehaves on demand, for the client's network
// faults (the tests and the frame benchmark share it). In `Fault::none` it answers every call
// as a sound service would, so a client can log in, meet a fault, and then find the service
// well again.

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zalvoria::testing {

enum class Fault {
    none,          // sound answers
    refusing,      // takes the connection and resets it at once
    silent,        // reads the call and never answers
    closingEarly,  // sends half an answer and closes
    garbage,       // answers with bytes that are no HTTP
    serverError,   // a 503 with the service's error envelope
    throttled,     // a 429 with retryAfterSeconds 7 in the body and the header
};

// A listening socket on a free loopback port (its number in `port`) and a stop pipe, or throws.
inline int LoopbackListener(int& port, int (&stop)[2]) {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 256) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(stop, O_CLOEXEC) != 0) {
        throw std::runtime_error("no loopback listener");
    }
    port = ntohs(address.sin_port);
    return listener;
}

// One HTTP answer that closes its connection.
inline std::string HttpAnswer(int status, const std::string& reason, const std::string& body,
                              const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class FaultServer {
public:
    FaultServer() {
        listener_ = LoopbackListener(port_, stop_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FaultServer() {
        const char byte = 0;
        (void)!::write(stop_[1], &byte, 1);
        thread_.join();
        for (const int fd : held_) {
            ::close(fd);
        }
        ::close(listener_);
        ::close(stop_[0]);
        ::close(stop_[1]);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    std::atomic<Fault> fault{Fault::none};

private:
    static std::string Answer(int status, const std::string& reason, const std::string& body,
                              const std::string& extra = "") {
        return HttpAnswer(status, reason, body, extra);
    }

    // Reads one call's head and body (enough to know which call it is).
    static std::string ReadCall(int fd) {
        std::string call;
        char chunk[4096];
        while (true) {
            const std::size_t end = call.find("\r\n\r\n");
            if (end != std::string::npos) {
                const std::size_t at = call.find("Content-Length: ");
                const std::size_t body =
                    at == std::string::npos ? 0 : std::stoul(call.substr(at + 16));
                if (call.size() >= end + 4 + body) {
                    return call;
                }
            }
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, 2000) <= 0) {
                return call;
            }
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) {
                return call;
            }
            call.append(chunk, std::size_t(n));
        }
    }

    void Handle(int fd) {
        const Fault now = fault.load();
        if (now == Fault::refusing) {
            const linger reset{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            ::close(fd);
            return;
        }
        const std::string call = ReadCall(fd);
        std::string answer;
        switch (now) {
            case Fault::none:
                answer = Answer(
                    200, "OK",
                    call.find("/Client/LoginWithCustomID") != std::string::npos
                        ? R"({"code":200,"status":"OK","data":{"PlayFabId":"00000000000000AB",)"
                          R"("SessionTicket":"fault-server-ticket","NewlyCreated":false}})"
                        : R"({"code":200,"status":"OK","data":{}})");
                break;
            case Fault::silent:
                // Held open; past a few hundred, the oldest goes (its client gave up long ago).
                if (held_.size() >= 512) {
                    ::close(held_.front());
                    held_.erase(held_.begin());
                }
                held_.push_back(fd);
                return;
            case Fault::closingEarly:
                answer = Answer(200, "OK", R"({"code":200,"status":"OK","data":{}})");
                answer.resize(answer.size() - 10);
                break;
            case Fault::garbage:
                answer = std::string("\x16\x03\x01 not an answer at all\r\n\r\n\xff\xfe", 30);
                break;
            case Fault::serverError:
                answer = Answer(503, "Service Unavailable",
                                R"({"code":503,"status":"ServiceUnavailable","error":)"
                                R"("ServiceUnavailable","errorCode":1123,"errorMessage":"busy"})");
                break;
            case Fault::throttled:
                answer = Answer(429, "Too Many Requests",
                                R"({"code":429,"status":"TooManyRequests","error":)"
                                R"("APIClientRequestRateLimitExceeded","errorCode":1199,)"
                                R"("errorMessage":"slow down","retryAfterSeconds":7})",
                                "Retry-After: 7\r\n");
                break;
            case Fault::refusing:
                break;
        }
        (void)!::send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        ::close(fd);
    }

    void Serve() {
        while (true) {
            pollfd waiting[2] = {{listener_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(waiting, 2, -1) < 0) {
                continue;
            }
            if (waiting[1].revents != 0) {
                return;
            }
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                Handle(fd);
            }
        }
    }

    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    std::vector<int> held_;  // the silent fault's connections, open until the end
};

}  // namespace zalvoria::testing
