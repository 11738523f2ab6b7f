#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/commit_wait.h"
#include "server/envelope.h"
#include "server/leaderboard.h"
#include "server/rate_limiter.h"

namespace zalvoria {

// One request as the transport read it. The views point into the transport's buffers.
struct CallRequest {
    std::string_view method;
    // The request target: "/Client/{CallName}", with any query string.
    std::string_view target;
    std::string_view contentType;
    std::string_view authorization;
    std::string_view reportErrorAsSuccess;
    // Read for the web build's files (see StaticFiles); empty on calls.
    std::string_view acceptEncoding;
    std::string_view ifNoneMatch;
    std::string_view ifModifiedSince;
    // X-Zalvoria-Update-Id when given once; `updateIdRepeated` when given more than once.
    std::optional<std::string_view> updateId;
    bool updateIdRepeated = false;
    // The client's address (the proxy's view of it when it came through the trusted proxy).
    std::string clientAddress;
    std::string_view body;
    // Set when the body could not be read whole (over the limit, cut off): the answer to
    // give once the checks before the body's have passed.
    std::optional<ApiError> unreadable;
};

// What to send back. `commit` is set when the answer may go out only once those writes are
// durable; if they are not, CommitFailed() turns it into an InternalServerError.
struct CallAnswer {
    int httpStatus = 200;
    std::string body;
    std::string requestId;
    int retryAfterSeconds = 0;
    // A browser's question before a cross-origin call: 204 with what it may send.
    bool preflight = false;
    bool reportErrorAsSuccess = false;
    std::shared_ptr<CommitWait> commit;
    // Set when the store gives the call's answer later: Settle makes the answer of it.
    std::shared_ptr<LaterAnswer> later;
    // An answer that is no call's (a file of the web build) brings all its own header lines,
    // each ending in CRLF, in place of a call's.
    std::string headerLines;
};

// From a read request to its answer, independent of the HTTP library: POST
// /Client/{CallName} with a JSON body, answered with the envelopes the game's client expects.
//
// Per call, in this order: the call must exist; the client address must be within its rate;
// the body must be JSON (Content-Type) and a JSON object that could be read whole; every call
// but the login needs a valid X-Authorization ticket and its player must be within its rate.
// Query strings and X-PlayFabSDK are ignored. With "X-ReportErrorAsSuccess: true" every
// answer has HTTP status 200 and the real one stays in the body. Every answer has its own
// request id. Thread-safe.
class CallRouter {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    CallRouter(Leaderboard& leaderboard, CallCounter& playerLimit, CallCounter& addressLimit,
               Clock clock);

    CallAnswer Handle(const CallRequest& request);
    // The answer to give instead when the writes it waited for were not committed.
    void CommitFailed(CallAnswer& answer);
    // Makes the answer of a call whose store answered later, once it has.
    void Settle(CallAnswer& answer);
    // An answer outside any call (a request that could not be read at all, a refused
    // connection), as `failure`'s envelope.
    CallAnswer Refusal(const ApiError& failure);

    std::string NextRequestId();

private:
    CallResult Run(const CallRequest& request);
    // Run for a store that takes calls whole.
    CallResult RunWhole(const CallRequest& request, CallKind kind);
    void Succeed(CallAnswer& answer, const std::string& data) const;
    void Fail(CallAnswer& answer, const ApiError& failure) const;

    Leaderboard& leaderboard_;
    CallCounter& playerLimit_;
    CallCounter& addressLimit_;
    Clock clock_;
    std::string requestIdPrefix_;
    std::atomic<uint64_t> requests_{0};
};

}  // namespace zalvoria
