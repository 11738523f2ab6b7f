#include "server/http_server.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <thread>
#include <unordered_map>

#include "server/close_after_answer.h"
#include "server/envelope.h"
#include "server/secure_random.h"

namespace zalvoria {
namespace {

using CallHandler =
    std::function<nlohmann::json(LeaderboardService&, uint64_t, const nlohmann::json&)>;

struct CallRoute {
    bool needsTicket = true;
    CallHandler handle;
};

const std::unordered_map<std::string, CallRoute>& Calls() {
    static const std::unordered_map<std::string, CallRoute> calls = {
        {"LoginWithCustomID",
         {false, [](LeaderboardService& s, uint64_t,
                    const nlohmann::json& body) { return s.LoginWithCustomID(body); }}},
        {"UpdateUserTitleDisplayName",
         {true,
          [](LeaderboardService& s, uint64_t player, const nlohmann::json& body) {
              return s.UpdateUserTitleDisplayName(player, body);
          }}},
        {"UpdatePlayerStatistics",
         {true, [](LeaderboardService& s, uint64_t player,
                   const nlohmann::json& body) { return s.UpdatePlayerStatistics(player, body); }}},
        {"GetLeaderboard",
         {true, [](LeaderboardService& s, uint64_t player,
                   const nlohmann::json& body) { return s.GetLeaderboard(player, body); }}},
        {"GetLeaderboardAroundPlayer",
         {true,
          [](LeaderboardService& s, uint64_t player, const nlohmann::json& body) {
              return s.GetLeaderboardAroundPlayer(player, body);
          }}},
    };
    return calls;
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return "";
    }
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The {CallName} of a POST to /Client/{CallName}; empty for anything else.
std::string CallNameOf(const httplib::Request& request) {
    static const std::string kPrefix = "/Client/";
    if (request.method != "POST" || request.path.rfind(kPrefix, 0) != 0) {
        return "";
    }
    std::string name = request.path.substr(kPrefix.size());
    bool plain = std::all_of(name.begin(), name.end(),
                             [](unsigned char c) { return std::isalnum(c) != 0 || c == '_'; });
    return plain ? name : "";
}

// "application/json", with any parameters after a ';' (charset=utf-8) allowed.
bool IsJsonContentType(const std::string& header) {
    return Lowered(Trimmed(header.substr(0, header.find(';')))) == "application/json";
}

bool ReportsErrorAsSuccess(const httplib::Request& request) {
    return Lowered(Trimmed(request.get_header_value("X-ReportErrorAsSuccess"))) == "true";
}

// Browsers (the game's web build, the hosted service's JavaScript SDK) ask before sending
// these headers from another origin. Tickets travel in a header, never in cookies, so any
// origin may ask.
void AllowCrossOrigin(httplib::Response& response) {
    response.set_header("Access-Control-Allow-Origin", "*");
    response.set_header("Access-Control-Expose-Headers", "X-RequestId, Retry-After");
}

}  // namespace

LeaderboardServer::LeaderboardServer(ServerOptions options)
    : options_(std::move(options)),
      store_(options_.databasePath),
      service_(store_, options_.service),
      playerLimiter_(options_.playerLimit, options_.limitWindow),
      addressLimiter_(options_.addressLimit, options_.limitWindow),
      requestIdPrefix_(HexUpper(SecureRandomBytes(4))) {
    if (!options_.service.clock) {
        options_.service.clock = [] { return std::chrono::system_clock::now(); };
    }
    size_t threads = std::max<size_t>(1, options_.threads);
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_.set_payload_max_length(options_.maxBodyBytes);
    http_.set_keep_alive_max_count(1000000);
    http_.set_tcp_nodelay(true);
    // Every request that may carry a body comes here, so each body is read within the limit
    // (the library's own reading caps only bodies sent with a Content-Length); only POSTs
    // to /Client/{CallName} find a call.
    httplib::Server::HandlerWithContentReader call =
        [this](const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& readBody) { HandleCall(request, response, readBody); };
    http_.Post(".*", call);
    http_.Put(".*", call);
    http_.Patch(".*", call);
    http_.Delete(".*", call);
    http_.Options(R"(/Client/.*)", [this](const httplib::Request&, httplib::Response& response) {
        AllowCrossOrigin(response);
        response.set_header("Access-Control-Allow-Methods", "POST, OPTIONS");
        response.set_header("Access-Control-Allow-Headers",
                            "Content-Type, X-Authorization, X-EntityToken, X-PlayFabSDK, "
                            "X-ReportErrorAsSuccess, X-SecretKey");
        response.set_header("Access-Control-Max-Age", "86400");
        response.set_header("X-RequestId", NextRequestId());
        response.status = 204;
    });
    httplib::Server::HandlerWithResponse unrouted = [this](const httplib::Request& request,
                                                           httplib::Response& response) {
        // Our own answers (every one has its request id) already carry their envelope, also
        // when their body goes out through a provider; the rest (unknown paths and methods,
        // unreadable requests) get one here.
        if (response.has_header("X-RequestId")) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        HandleUnrouted(request, response);
        return httplib::Server::HandlerResponse::Handled;
    };
    http_.set_error_handler(std::move(unrouted));
    http_.set_exception_handler(
        [this](const httplib::Request& request, httplib::Response& response, std::exception_ptr) {
            RespondFailure(request, response, InternalServerError());
        });
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
}

int LeaderboardServer::Bind() {
    if (options_.port == 0) {
        port_ = http_.bind_to_any_port(options_.host);
    } else {
        port_ = http_.bind_to_port(options_.host, options_.port) ? options_.port : -1;
    }
    return port_;
}

bool LeaderboardServer::Serve() {
    serving_ = true;
    bool served = stopAsked_ || http_.listen_after_bind();
    served_ = true;
    return served || stopAsked_;
}

void LeaderboardServer::Stop() {
    stopAsked_ = true;
    // The library ignores a stop until its loop runs; Serve() may be just about to start it.
    while (serving_ && !served_ && !http_.is_running()) {
        std::this_thread::yield();
    }
    http_.stop();
}

std::string LeaderboardServer::NextRequestId() {
    char counter[17];
    std::snprintf(counter, sizeof counter, "%016llX",
                  static_cast<unsigned long long>(requests_.fetch_add(1)) + 1);
    return requestIdPrefix_ + "-" + counter;
}

void LeaderboardServer::Respond(const httplib::Request& request, httplib::Response& response,
                                int httpStatus, const nlohmann::json& body, int retryAfterSeconds) {
    response.status = ReportsErrorAsSuccess(request) ? 200 : httpStatus;
    if (!response.has_header("X-RequestId")) {
        response.set_header("X-RequestId", NextRequestId());
    }
    if (retryAfterSeconds > 0) {
        response.set_header("Retry-After", std::to_string(retryAfterSeconds));
    }
    AllowCrossOrigin(response);
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

void LeaderboardServer::RespondFailure(const httplib::Request& request, httplib::Response& response,
                                       const ApiError& failure) {
    Respond(request, response, failure.httpStatus, ErrorBody(failure), failure.retryAfterSeconds);
}

void LeaderboardServer::HandleUnrouted(const httplib::Request& request,
                                       httplib::Response& response) {
    if (response.status == 413) {
        RespondFailure(request, response, BodyTooLarge(options_.maxBodyBytes));
    } else if (response.status == 404 || response.status == 405) {
        RespondFailure(request, response, UnknownCall());
    } else if (response.status >= 500) {
        RespondFailure(request, response, InternalServerError());
    } else {
        ApiError unreadable = InvalidRequest("The request could not be read");
        unreadable.httpStatus = response.status;
        RespondFailure(request, response, unreadable);
    }
}

std::optional<ApiError> LeaderboardServer::ReadBody(const httplib::Request& request,
                                                    httplib::Response& response,
                                                    const httplib::ContentReader& readBody,
                                                    std::string& body) {
    // The library would hand a multipart body to receivers it was not given.
    if (request.is_multipart_form_data()) {
        return InvalidContentType();
    }
    bool tooLarge = false;
    bool complete = readBody([&](const char* data, size_t length) {
        if (length > options_.maxBodyBytes - body.size()) {
            tooLarge = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // A Content-Length over the limit is refused by the library before any byte is kept.
    if (tooLarge || response.status == 413) {
        return BodyTooLarge(options_.maxBodyBytes);
    }
    if (!complete) {
        return InvalidRequest("The request body could not be read");
    }
    return std::nullopt;
}

void LeaderboardServer::HandleCall(const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& readBody) {
    std::string callName = CallNameOf(request);
    // Read first, also for calls about to be refused, so a keep-alive connection is left at
    // the start of the next request.
    std::string text;
    std::optional<ApiError> unreadable = ReadBody(request, response, readBody, text);
    try {
        auto route = Calls().find(callName);
        if (route == Calls().end()) {
            throw UnknownCall();
        }
        auto now = options_.service.clock();
        if (int wait = addressLimiter_.Take(request.remote_addr, now)) {
            throw RateLimitExceeded(wait);
        }
        if (!IsJsonContentType(request.get_header_value("Content-Type"))) {
            throw InvalidContentType();
        }
        if (unreadable) {
            throw *unreadable;
        }
        nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            throw InvalidRequest("The request body is not a JSON object");
        }
        uint64_t player = 0;
        if (route->second.needsTicket) {
            player = service_.Authenticate(request.get_header_value("X-Authorization"));
            if (int wait = playerLimiter_.Take(LeaderboardService::PlayFabIdText(player), now)) {
                throw RateLimitExceeded(wait);
            }
        }
        nlohmann::json data = route->second.handle(service_, player, body);
        Respond(request, response, 200, SuccessBody(std::move(data)), 0);
    } catch (const ApiError& failure) {
        RespondFailure(request, response, failure);
    } catch (const std::exception& fault) {
        // The client hears only that something went wrong; the reason stays in the log.
        std::fprintf(stderr, "%s failed: %s\n", callName.c_str(), fault.what());
        RespondFailure(request, response, InternalServerError());
    }
    if (unreadable) {
        CloseAfterAnswer(request, response);
    }
}

}  // namespace zalvoria
