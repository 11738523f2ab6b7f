#pragma once

// A small keep-alive HTTP/1.1 client for the tests and the benchmark: one connection, opened
// when first needed and again after the server closed it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "raw_connection.h"

namespace zalvoria::testing {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    explicit HttpClient(int port, std::chrono::milliseconds timeout = std::chrono::seconds(10))
        : port_(port), timeout_(timeout) {}

    // The answer, or nullopt when there was none (no server, closed, timed out).
    std::optional<RawAnswer> Send(const std::string& method, const std::string& path,
                                  const HeaderList& headers, const std::string& body,
                                  const std::string& contentType = "application/json") {
        std::string lines;
        for (const auto& [name, value] : headers) {
            lines += name + ": " + value + "\r\n";
        }
        std::string request = RawRequest(method, path, contentType, body, false, lines);
        // A kept connection the server has since closed gets one more try on a new one.
        for (int attempt = 0; attempt < 2; ++attempt) {
            bool reused = connection_ != nullptr;
            if (!connection_) {
                try {
                    connection_ = std::make_unique<RawConnection>(port_, "127.0.0.1", timeout_);
                } catch (const std::exception&) {
                    return std::nullopt;
                }
            }
            bool sent = connection_->Send(request);
            std::optional<RawAnswer> answer = sent ? connection_->Read() : std::nullopt;
            if (answer) {
                if (answer->Header("Connection") == "close") {
                    connection_.reset();
                }
                return answer;
            }
            connection_.reset();
            if (!reused) {
                break;
            }
        }
        return std::nullopt;
    }

    std::optional<RawAnswer> Post(const std::string& path, const HeaderList& headers,
                                  const std::string& body,
                                  const std::string& contentType = "application/json") {
        return Send("POST", path, headers, body, contentType);
    }

    void Close() { connection_.reset(); }

private:
    int port_;
    std::chrono::milliseconds timeout_;
    std::unique_ptr<RawConnection> connection_;
};

}  // namespace zalvoria::testing
