#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/envelope.h"
#include "server/leaderboard_service.h"
#include "server/rate_limiter.h"
#include "server/store.h"

namespace zalvoria {

struct ServerOptions {
    std::string host = "127.0.0.1";
    // 0 picks a free port.
    int port = 8787;
    std::string databasePath = "zalvoria-leaderboard.sqlite";
    ServiceOptions service;
    // Calls allowed per player and per client address in each window; 0 lifts the limit.
    uint32_t playerLimit = 120;
    uint32_t addressLimit = 3000;
    std::chrono::seconds limitWindow{60};
    // Worker threads; each open keep-alive connection holds one while it lasts.
    size_t threads = 128;
    size_t maxBodyBytes = 64 * 1024;
};

// zalvoria-server's HTTP side: POST /Client/{CallName} with a JSON body, answered with the
// envelopes the game's client expects (see envelope.h), HTTP/1.1 keep-alive.
//
// Per call, in this order: the call must exist; the client address must be within its rate;
// the body must be JSON (Content-Type) and a JSON object no larger than maxBodyBytes; every
// call but the login needs a valid X-Authorization ticket and its player must be within its
// rate. Query strings and X-PlayFabSDK are ignored. With "X-ReportErrorAsSuccess: true" every
// answer has HTTP status 200 and the real one stays in the body. Every answer carries an
// X-RequestId. The body is read before any of these checks, so a refused call leaves a
// keep-alive connection ready for the next; a body that cannot be read whole (over the limit,
// cut off) is answered and its connection closed.
class LeaderboardServer {
public:
    // Opens the database and loads the boards; throws StoreError when it cannot.
    explicit LeaderboardServer(ServerOptions options);
    ~LeaderboardServer();

    // Binds the listening socket: the port, the chosen one for port 0; -1 when it fails.
    int Bind();
    // Serves on the bound socket until Stop(); false when it could not serve. Returns at once
    // when Stop() came first.
    bool Serve();
    // Safe from any thread (a signal watcher, a test's teardown), before or while serving: a
    // stop is never lost, also when it comes as Serve() starts.
    void Stop();

    int port() const { return port_; }
    const std::string& host() const { return options_.host; }

private:
    void HandleCall(const httplib::Request& request, httplib::Response& response,
                    const httplib::ContentReader& readBody);
    // Reads the body into `body` as it arrives, stopping past maxBodyBytes whether it comes
    // with a Content-Length or in chunks. The error to answer when it could not be read whole.
    std::optional<ApiError> ReadBody(const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& readBody, std::string& body);
    void HandleUnrouted(const httplib::Request& request, httplib::Response& response);
    void Respond(const httplib::Request& request, httplib::Response& response, int httpStatus,
                 const nlohmann::json& body, int retryAfterSeconds);
    void RespondFailure(const httplib::Request& request, httplib::Response& response,
                        const ApiError& failure);
    std::string NextRequestId();

    ServerOptions options_;
    Store store_;
    LeaderboardService service_;
    RateLimiter playerLimiter_;
    RateLimiter addressLimiter_;
    httplib::Server http_;
    int port_ = -1;
    std::atomic<bool> stopAsked_{false};
    // Serve() has begun, and has returned.
    std::atomic<bool> serving_{false};
    std::atomic<bool> served_{false};
    std::atomic<uint64_t> requests_{0};
    std::string requestIdPrefix_;
};

}  // namespace zalvoria
