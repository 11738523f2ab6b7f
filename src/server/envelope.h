#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zalvoria {

// A call that failed, as the client will read it: the HTTP status, the error's name and number,
// a message safe to show, and per request field the reasons (an object, or null when none).
// Thrown by the call handlers and turned into an error envelope by the transport. The message
// never carries internals (paths, SQL, exception texts).
struct ApiError {
    int httpStatus = 500;
    std::string error;
    int errorCode = 0;
    std::string errorMessage;
    nlohmann::json errorDetails;
    // Only for throttled calls: seconds until the client may try again (sent as the
    // Retry-After header too).
    int retryAfterSeconds = 0;
};

// An error of the service's kind, ready to throw: the HTTP status, the error's name, its code
// and its message.
ApiError Failure(int httpStatus, std::string error, int errorCode, std::string message);

// The errors the game's calls can meet. Each returns the error ready to throw.
ApiError InvalidParams(const std::string& field, const std::string& message);
ApiError InvalidRequest(const std::string& message);
ApiError InvalidContentType();
ApiError InvalidTitleId();
ApiError AccountNotFound();
ApiError NotAuthenticated();
ApiError NameNotAvailable();
ApiError DuplicateStatisticName(const std::string& name);
ApiError StatisticValueAggregationOverflow(const std::string& name);
ApiError RateLimitExceeded(int retryAfterSeconds);
ApiError BodyTooLarge(size_t limitBytes);
ApiError UnknownCall();
// The server has as many connections open as it takes; a client tries again later.
ApiError ServiceUnavailable();
ApiError InternalServerError();

// The HTTP reason phrase without spaces ("OK", "BadRequest", "TooManyRequests").
std::string StatusName(int httpStatus);

// {"code":200,"status":"OK","data":data}; data is always an object, {} when empty.
nlohmann::json SuccessBody(nlohmann::json data);
// {"code":..,"status":..,"error":..,"errorCode":..,"errorMessage":..} with errorDetails and
// retryAfterSeconds only when they carry something.
nlohmann::json ErrorBody(const ApiError& failure);

}  // namespace zalvoria
