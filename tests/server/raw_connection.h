#pragma once

// One TCP connection to a test server on loopback, for requests written by hand (chunked
// bodies, bodies after a refusal, pipelined requests, hostile headers) and for seeing whether
// the server keeps the connection open. Every read waits at most the connection's time-out.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <poll.h>
#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace zalvoria::testing {

struct RawAnswer {
    int status = 0;
    // The header lines as sent, each ending in CRLF.
    std::string headers;
    std::string body;

    // The value of the first header `name`; empty when there is none.
    std::string Header(const std::string& name) const {
        for (size_t at = 0; at < headers.size();) {
            size_t end = headers.find("\r\n", at);
            if (strncasecmp(headers.c_str() + at, (name + ":").c_str(), name.size() + 1) == 0) {
                size_t value = headers.find_first_not_of(' ', at + name.size() + 1);
                return headers.substr(value, end - value);
            }
            at = end + 2;
        }
        return "";
    }

    // How many times the header `name` was sent.
    int HeaderCount(const std::string& name) const {
        int count = 0;
        for (size_t at = 0; at < headers.size();) {
            size_t end = headers.find("\r\n", at);
            if (strncasecmp(headers.c_str() + at, (name + ":").c_str(), name.size() + 1) == 0) {
                ++count;
            }
            at = end + 2;
        }
        return count;
    }
};

class RawConnection {
public:
    // From `from` (any address of the loopback range, so tests can stand for several
    // machines) to the server on 127.0.0.1.
    explicit RawConnection(int port, const char* from = "127.0.0.1",
                           std::chrono::milliseconds timeout = std::chrono::seconds(10))
        : timeout_(timeout) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            throw std::runtime_error("no socket");
        }
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
            connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            close(fd_);
            throw std::runtime_error("cannot connect to the test server");
        }
    }
    ~RawConnection() { close(fd_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // The next line (without its CRLF); empty when none came.
    std::string ReadLine() {
        size_t end;
        while ((end = buffer_.find("\r\n")) == std::string::npos) {
            if (!Fill()) {
                return "";
            }
        }
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return line;
    }

    // True when the server closed the connection (or reset it) within the time-out, with
    // nothing more to read.
    bool ClosedByServer() {
        while (Fill()) {
        }
        return closed_;
    }

    // False when the server no longer takes bytes.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    // The next answer (with a Content-Length body), or nullopt when the connection ends first.
    std::optional<RawAnswer> Read() {
        size_t headerEnd;
        while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
            if (!Fill()) {
                return std::nullopt;
            }
        }
        RawAnswer answer;
        answer.status = std::atoi(buffer_.c_str() + buffer_.find(' ') + 1);
        size_t firstHeader = buffer_.find("\r\n") + 2;
        answer.headers = buffer_.substr(firstHeader, headerEnd + 2 - firstHeader);
        size_t length = 0;
        size_t line = firstHeader;
        while (line < headerEnd) {
            size_t next = buffer_.find("\r\n", line);
            std::string header = buffer_.substr(line, next - line);
            if (strncasecmp(header.c_str(), "Content-Length:", 15) == 0) {
                length = std::strtoul(header.c_str() + 15, nullptr, 10);
            }
            line = next + 2;
        }
        size_t bodyStart = headerEnd + 4;
        while (buffer_.size() < bodyStart + length) {
            if (!Fill()) {
                return std::nullopt;
            }
        }
        answer.body = buffer_.substr(bodyStart, length);
        buffer_.erase(0, bodyStart + length);
        return answer;
    }

private:
    // Reads what arrives within the time-out; false on a time-out or a closed connection.
    bool Fill() {
        pollfd ready{fd_, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(timeout_.count())) <= 0) {
            return false;
        }
        char chunk[16384];
        ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closed_ = true;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    std::chrono::milliseconds timeout_;
    int fd_ = -1;
    bool closed_ = false;
    std::string buffer_;
};

// A request as the tests write it: the body with a Content-Length, or in 8 KiB chunks.
// `headers` are whole lines, each ending in CRLF.
inline std::string RawRequest(const std::string& method, const std::string& path,
                              const std::string& contentType, const std::string& body,
                              bool chunked = false, const std::string& headers = "") {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                          "Content-Type: " + contentType + "\r\n" + headers;
    if (!chunked) {
        return request + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    }
    request += "Transfer-Encoding: chunked\r\n\r\n";
    for (size_t at = 0; at < body.size(); at += 8192) {
        std::string piece = body.substr(at, 8192);
        char size[16];
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        request += size + piece + "\r\n";
    }
    return request + "0\r\n\r\n";
}

}  // namespace zalvoria::testing
