// The leaderboard server's request handling: the bytes of one connection (heads, bodies,
// pipelined requests, anything) sent to a real server on loopback over a fresh database, the
// write side then closed. "@TICKET@" in the input stands for the session ticket of a player
// who logged in when the program started, so calls past the login check are reached too.
// Besides not crashing:
// - the server closes the connection once it has answered what was sent;
// - whatever came before, the next login on a new connection is answered with 200.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "server/http_server.h"

namespace zalvoria {
namespace {

// How long the server may take to answer and close; far more than a loopback call needs.
constexpr int kLongestWaitMs = 5000;

struct Exchange {
    std::string answer;
    bool closed = false;  // the server closed the connection
};

// Sends `bytes` on a new connection, closes the write side, and reads until the server
// closes or kLongestWaitMs passes. libFuzzer's timers interrupt system calls with signals, so
// every call is made again when it was interrupted.
Exchange Send(int port, const std::string& bytes) {
    Exchange exchange;
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Each connection from another loopback address (127.1.0.1 and up): the connections the
    // server closed stay in TIME-WAIT for a minute, and at a few hundred connections a second
    // the ports of a single address would come round to one of them again.
    static std::uint32_t next = 0;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7f010000u + (next++ % 0xfffeu) + 1);
    fuzz::Check(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0,
                "a connection can come from any loopback address");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kLongestWaitMs);
    auto until = [&] {
        return int(std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                              deadline - std::chrono::steady_clock::now())
                                              .count()));
    };
    auto wait = [&](short events) {
        pollfd waiting{fd, events, 0};
        int ready = 0;
        do {
            ready = ::poll(&waiting, 1, until());
        } while (ready < 0 && errno == EINTR);
        return ready > 0;
    };
    int connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    if (connected != 0 && (errno == EINTR || errno == EINPROGRESS)) {
        // The connection goes on being made after an interruption; it is there once writable.
        int error = 0;
        socklen_t length = sizeof error;
        connected = wait(POLLOUT) && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                            error == 0
                        ? 0
                        : -1;
    }
    if (connected != 0) {
        ::close(fd);
        return exchange;
    }
    // The server may close before it has read everything (a head it cannot take): what could
    // not be sent then does not matter.
    for (std::size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        sent += std::size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    char chunk[4096];
    while (wait(POLLIN)) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A reset after an answer is a close too.
            exchange.closed = true;
            break;
        }
        exchange.answer.append(chunk, std::size_t(n));
    }
    ::close(fd);
    return exchange;
}

std::string Request(const std::string& call, const std::string& body,
                    const std::string& ticket = "") {
    std::string head = "POST /Client/" + call + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                       "Content-Type: application/json\r\nConnection: close\r\n";
    if (!ticket.empty()) {
        head += "X-Authorization: " + ticket + "\r\n";
    }
    return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

const std::string kLogin =
    Request("LoginWithCustomID", R"({"TitleId":"ZALV1","CustomId":"fuzz","CreateAccount":true})");

class FuzzServer {
public:
    FuzzServer() : folder_("fuzz-server") {
        ServerOptions options;
        options.port = 0;
        options.databasePath = (folder_.path() / "leaderboard.sqlite").string();
        options.playerLimit = 0;
        options.addressLimit = 0;
        options.service.accountLimit = 0;
        options.threads = 2;
        server_ = std::make_unique<LeaderboardServer>(options);
        port_ = server_->Bind();
        fuzz::Check(port_ > 0, "the server binds a loopback port");
        serving_ = std::thread([this] { server_->Serve(); });
        const Exchange login = Send(port_, kLogin);
        const auto body = nlohmann::json::parse(
            login.answer.substr(std::min(login.answer.size(), login.answer.find("\r\n\r\n") + 4)),
            nullptr, false);
        fuzz::Check(body.is_object() && body.contains("data"), "the first login is answered",
                    login.answer);
        ticket_ = body["data"].value("SessionTicket", "");
    }
    ~FuzzServer() {
        server_->Stop();
        serving_.join();
    }

    int port() const { return port_; }
    const std::string& ticket() const { return ticket_; }

private:
    fuzz::FuzzFolder folder_;
    std::unique_ptr<LeaderboardServer> server_;
    std::thread serving_;
    int port_ = -1;
    std::string ticket_;
};

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    static FuzzServer server;
    std::string bytes(fuzz::Text(data, size));
    for (std::size_t at = bytes.find("@TICKET@"); at != std::string::npos;
         at = bytes.find("@TICKET@", at)) {
        bytes.replace(at, 8, server.ticket());
        at += server.ticket().size();
    }
    const Exchange exchange = Send(server.port(), bytes);
    fuzz::Check(exchange.closed, "the server closes a connection whose client has finished",
                exchange.answer);
    const Exchange next = Send(server.port(), kLogin);
    fuzz::Check(next.answer.starts_with("HTTP/1.1 200 "), "the next login is answered with 200",
                next.answer);
    return 0;
}
