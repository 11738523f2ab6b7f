/*
 * Builds failures as plain ApiError values and wraps outcomes in the JSON envelope a client reads.
 * The named builders go through Failure, which fills the four fields they all have; a few then add
 * details or a wait. ErrorBody turns the finished value into JSON, taking its status word from
 * StatusName, while SuccessBody wraps a call's data. Nothing here throws an ApiError or keeps
 * state between calls.
 */
#include "server/envelope.h"

namespace zalvoria {

// Leaves errorDetails null and retryAfterSeconds 0; a builder that needs either sets it on the
// returned value.
ApiError Failure(int httpStatus, std::string error, int errorCode, std::string message) {
    ApiError failure;
    failure.httpStatus = httpStatus;
    failure.error = std::move(error);
    failure.errorCode = errorCode;
    failure.errorMessage = std::move(message);
    return failure;
}

ApiError InvalidParams(const std::string& field, const std::string& message) {
    ApiError failure = Failure(400, "InvalidParams", 1000, "Invalid input parameters");
    // The reason sits in an array even when alone: field "DisplayName" with message "too short"
    // gives {"DisplayName":["too short"]}.
    failure.errorDetails = nlohmann::json::object({{field, nlohmann::json::array({message})}});
    return failure;
}

ApiError InvalidRequest(const std::string& message) {
    return Failure(400, "InvalidRequest", 1071, message);
}

ApiError InvalidContentType() {
    return Failure(400, "InvalidContentType", 1144, "Content-Type header must be application/json");
}

ApiError InvalidTitleId() {
    return Failure(400, "InvalidTitleId", 1004, "Invalid title id");
}

ApiError AccountNotFound() {
    return Failure(400, "AccountNotFound", 1001, "User not found");
}

ApiError NotAuthenticated() {
    return Failure(401, "NotAuthenticated", 1074,
                   "This API method does not allow anonymous callers.");
}

ApiError NameNotAvailable() {
    return Failure(400, "NameNotAvailable", 1058, "Name not available");
}

ApiError DuplicateStatisticName(const std::string& name) {
    ApiError failure = Failure(400, "DuplicateStatisticName", 1253,
                               "The statistic name is given more than once in this update");
    // Here the key is fixed and the array holds the offending name, not a reason: "Wins" gives
    // {"Statistics":["Wins"]}.
    failure.errorDetails = nlohmann::json::object({{"Statistics", nlohmann::json::array({name})}});
    return failure;
}

ApiError StatisticValueAggregationOverflow(const std::string& name) {
    ApiError failure = Failure(400, "StatisticValueAggregationOverflow", 1308,
                               "The statistic value would leave the 32-bit range");
    failure.errorDetails = nlohmann::json::object({{"Statistics", nlohmann::json::array({name})}});
    return failure;
}

ApiError RateLimitExceeded(int retryAfterSeconds) {
    ApiError failure =
        Failure(429, "APIClientRequestRateLimitExceeded", 1199,
                "The client has exceeded the maximum API request rate and is being throttled");
    failure.retryAfterSeconds = retryAfterSeconds;
    return failure;
}

ApiError BodyTooLarge(size_t limitBytes) {
    // Shares its name and number with InvalidRequest, so a client can tell the two apart only by
    // the 413 or the message.
    return Failure(413, "InvalidRequest", 1071,
                   "The request body is larger than " + std::to_string(limitBytes) + " bytes");
}

ApiError UnknownCall() {
    return Failure(404, "APINotFound", 1133, "This API method does not exist");
}

ApiError ServiceUnavailable() {
    return Failure(503, "ServiceUnavailable", 1123, "The service is busy; try again shortly");
}

ApiError InternalServerError() {
    return Failure(500, "InternalServerError", 1110, "An unexpected error occurred");
}

std::string StatusName(int httpStatus) {
    switch (httpStatus) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "NotFound";
        case 405:
            return "MethodNotAllowed";
        case 413:
            return "PayloadTooLarge";
        case 429:
            return "TooManyRequests";
        case 431:
            return "RequestHeaderFieldsTooLarge";
        case 500:
            return "InternalServerError";
        case 503:
            return "ServiceUnavailable";
        default:
            // An unlisted status falls back by range: 502 gives "InternalServerError", 409 gives
            // "BadRequest". So does anything else below 500, 204 and 302 included, so a new
            // success status needs its own case.
            return httpStatus < 500 ? "BadRequest" : "InternalServerError";
    }
}

nlohmann::json SuccessBody(nlohmann::json data) {
    // Null, an array or a bare value is replaced by {}, not wrapped, so a caller's list must
    // already sit under a key.
    if (!data.is_object()) {
        data = nlohmann::json::object();
    }
    return {{"code", 200}, {"status", "OK"}, {"data", std::move(data)}};
}

nlohmann::json ErrorBody(const ApiError& failure) {
    nlohmann::json body = {{"code", failure.httpStatus},
                           {"status", StatusName(failure.httpStatus)},
                           {"error", failure.error},
                           {"errorCode", failure.errorCode},
                           {"errorMessage", failure.errorMessage}};
    // Null fails the first test and {} the second, so a client never meets an empty errorDetails.
    if (failure.errorDetails.is_object() && !failure.errorDetails.empty()) {
        body["errorDetails"] = failure.errorDetails;
    }
    // The status decides, not the value: a 429 carries the field even at 0, and a wait set on
    // another status stays out of the body.
    if (failure.httpStatus == 429) {
        body["retryAfterSeconds"] = failure.retryAfterSeconds;
    }
    return body;
}

}  // namespace zalvoria
