/*
 * Takes a request from its method and path to a finished answer envelope. Handle gives the request
 * an id, passes class and teacher paths to the classroom, answers preflights itself and sends the
 * rest through Run, which checks the request and calls the store. Failures travel as exceptions up
 * to Handle, which turns them into error envelopes. A store may also answer later or need its
 * writes made durable first; the caller then finishes the answer with Settle, or replaces it with
 * CommitFailed. The state shared between requests here is the atomic request counter and the two
 * rate limiters.
 */
#include "server/call_router.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "server/call_requests.h"
#include "server/class_calls.h"
#include "server/header_text.h"
#include "server/plain_statistic_updates.h"
#include "server/secure_random.h"
#include "server/update_ids.h"

namespace zalvoria {
namespace {

// Run uses these values, less one, as indexes into its table of CallKind. The order here and the
// order there must change together, and None must stay first with the value 0.
enum class Call {
    None,
    Login,
    Rename,
    UpdateStatistics,
    Page,
    AroundPlayer,
};

Call CallNamed(std::string_view name) {
    if (name == "LoginWithCustomID") {
        return Call::Login;
    }
    if (name == "UpdateUserTitleDisplayName") {
        return Call::Rename;
    }
    if (name == "UpdatePlayerStatistics") {
        return Call::UpdateStatistics;
    }
    if (name == "GetLeaderboard") {
        return Call::Page;
    }
    if (name == "GetLeaderboardAroundPlayer") {
        return Call::AroundPlayer;
    }
    return Call::None;
}

constexpr std::string_view kClientPrefix = "/Client/";

// The path of a request target, without its query string.
std::string_view PathOf(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// The call of a POST to /Client/{CallName}; None for anything else.
Call CallOf(const CallRequest& request) {
    std::string_view path = PathOf(request.target);
    // substr cuts at the end of a short path and does not throw, so "/" compares unequal and
    // becomes None. The later substr past the prefix is reached only when the whole prefix is
    // there.
    if (request.method != "POST" || path.substr(0, kClientPrefix.size()) != kClientPrefix) {
        return Call::None;
    }
    return CallNamed(path.substr(kClientPrefix.size()));
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters of `b` as `a`
    // has. The casts keep bytes from 0x80 up from reaching tolower as negative numbers, which it
    // does not allow.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "application/json", with any parameters after a ';' (charset=utf-8) allowed.
bool IsJsonContentType(std::string_view header) {
    return EqualsIgnoringCase(Trimmed(header.substr(0, header.find(';'))), "application/json");
}

// The update's id; empty when none was given. Throws InvalidParams for a malformed one, or
// one given twice.
std::string_view UpdateIdOf(const CallRequest& request) {
    if (!request.updateId) {
        return {};
    }
    const std::string field(kUpdateIdHeader);
    if (request.updateIdRepeated) {
        throw InvalidParams(field, "The update id must be given once.");
    }
    if (std::optional<std::string> problem = UpdateIdProblem(*request.updateId)) {
        throw InvalidParams(field, *problem);
    }
    return *request.updateId;
}

std::string JsonText(const nlohmann::json& value) {
    // Writes compact JSON with UTF-8 left unescaped. Bytes that are not valid UTF-8 are replaced;
    // with the library's default handler dump would throw, here while an answer is being written.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

CallRouter::CallRouter(Leaderboard& leaderboard, CallCounter& playerLimit,
                       CallCounter& addressLimit, Clock clock)
    : leaderboard_(leaderboard),
      playerLimit_(playerLimit),
      addressLimit_(addressLimit),
      clock_(std::move(clock)),
      requestIdPrefix_(HexUpper(SecureRandomBytes(4))) {}

std::string CallRouter::NextRequestId() {
    char counter[17];
    // 16 digits and the closing null fill the buffer exactly. fetch_add returns the count before
    // the call, hence the 1 added: the first id ends in "0000000000000001". The random prefix,
    // made once per router, tells apart ids of routers that count the same numbers.
    std::snprintf(counter, sizeof counter, "%016llX",
                  static_cast<unsigned long long>(requests_.fetch_add(1)) + 1);
    return requestIdPrefix_ + "-" + counter;
}

void CallRouter::Fail(CallAnswer& answer, const ApiError& failure) const {
    answer.httpStatus = failure.httpStatus;
    answer.retryAfterSeconds = failure.retryAfterSeconds;
    answer.body = JsonText(ErrorBody(failure));
    // A failed answer must not wait for writes, so a commit set earlier is dropped.
    answer.commit = nullptr;
}

CallAnswer CallRouter::Refusal(const ApiError& failure) {
    CallAnswer answer;
    answer.requestId = NextRequestId();
    Fail(answer, failure);
    return answer;
}

void CallRouter::CommitFailed(CallAnswer& answer) {
    Fail(answer, InternalServerError());
}

void CallRouter::Succeed(CallAnswer& answer, const std::string& data) const {
    // The envelope adds 34 characters around the data, or 36 with the "{}" that stands for empty
    // data, so 40 spares a second allocation. The text is appended, so the body must still be
    // empty here.
    answer.body.reserve(data.size() + 40);
    answer.body.append(R"({"code":200,"status":"OK","data":)");
    answer.body.append(data.empty() ? "{}" : data);
    answer.body.push_back('}');
}

void CallRouter::Settle(CallAnswer& answer) {
    // Moving `later` out clears it in the answer, so a settled answer no longer looks like one
    // that is waiting. Settle must be called only when `later` is set, as it is dereferenced
    // unchecked.
    std::shared_ptr<LaterAnswer> later = std::move(answer.later);
    if (later->data()) {
        Succeed(answer, *later->data());
    } else if (later->failure()) {
        Fail(answer, *later->failure());
    } else {
        // The client hears only that something went wrong; the reason stays in the log.
        std::fprintf(stderr, "a call failed: %s\n", later->fault().c_str());
        Fail(answer, InternalServerError());
    }
}

CallResult CallRouter::RunWhole(const CallRequest& request, CallKind kind) {
    WholeCall whole;
    whole.kind = kind;
    whole.address = request.clientAddress;
    whole.ticket = std::string(request.authorization);
    // The checks of Run, in its order; what they refuse is answered once the store's checks
    // that come before it have passed.
    try {
        if (!IsJsonContentType(request.contentType)) {
            throw InvalidContentType();
        }
        if (request.unreadable) {
            throw *request.unreadable;
        }
        std::optional<std::vector<StatisticUpdate>> plainUpdates;
        if (kind == CallKind::UpdateStatistics) {
            plainUpdates = ReadPlainStatisticUpdates(request.body);
        }
        if (!plainUpdates) {
            whole.body = nlohmann::json::parse(request.body, nullptr, false);
            if (whole.body.is_discarded() || !whole.body.is_object()) {
                throw InvalidRequest("The request body is not a JSON object");
            }
        }
        if (kind == CallKind::UpdateStatistics) {
            // From here on a refusal belongs after the ticket check, as in Run, where the update
            // id and the statistics are read once the player is known. Refusals thrown above this
            // line leave the flag unset, because Run makes those checks before the ticket.
            whole.refusalAfterTicket = true;
            whole.updateId = std::string(UpdateIdOf(request));
            whole.updates =
                plainUpdates ? std::move(*plainUpdates) : ReadStatisticUpdates(whole.body);
        }
    } catch (const ApiError& failure) {
        whole.refusal = failure;
    }
    // The store is called even when `refusal` is set, since its own checks may have to answer
    // first. For calls other than updates it gets the parsed body and reads the fields itself.
    return leaderboard_.Whole(whole);
}

CallResult CallRouter::Run(const CallRequest& request) {
    Call call = CallOf(request);
    if (call == Call::None) {
        throw UnknownCall();
    }
    if (leaderboard_.TakesWholeCalls()) {
        static constexpr CallKind kKinds[] = {CallKind::Login, CallKind::Rename,
                                              CallKind::UpdateStatistics, CallKind::Page,
                                              CallKind::AroundPlayer};
        return RunWhole(request, kKinds[static_cast<int>(call) - 1]);
    }
    auto now = clock_();
    // Take gives 0 when the call may go on and otherwise the wait that goes into the refusal. The
    // address is counted before the body is looked at, so malformed calls use up the rate too.
    if (int wait = addressLimit_.Take(request.clientAddress, now)) {
        throw RateLimitExceeded(wait);
    }
    if (!IsJsonContentType(request.contentType)) {
        throw InvalidContentType();
    }
    if (request.unreadable) {
        throw *request.unreadable;
    }
    // An update in the plain form is read straight from its text; the general way reads
    // everything else (and refuses what the plain reader declined, as before).
    std::optional<std::vector<StatisticUpdate>> plainUpdates;
    if (call == Call::UpdateStatistics) {
        plainUpdates = ReadPlainStatisticUpdates(request.body);
    }
    nlohmann::json body;
    if (!plainUpdates) {
        // With exceptions turned off, broken JSON comes back as a discarded value, which lets it
        // share one refusal with valid JSON that is not an object.
        body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            throw InvalidRequest("The request body is not a JSON object");
        }
    }
    // Login leaves here because it has no ticket yet; everything below needs a known player.
    if (call == Call::Login) {
        return leaderboard_.LoginWithCustomID(body, request.clientAddress);
    }
    uint64_t player = leaderboard_.Authenticate(std::string(request.authorization));
    char playerKey[17];
    std::snprintf(playerKey, sizeof playerKey, "%016llX", static_cast<unsigned long long>(player));
    if (int wait = playerLimit_.Take(playerKey, now)) {
        throw RateLimitExceeded(wait);
    }
    std::string_view updateId;
    if (call == Call::UpdateStatistics) {
        updateId = UpdateIdOf(request);
    }
    switch (call) {
        case Call::Rename:
            return leaderboard_.UpdateUserTitleDisplayName(player, body);
        case Call::UpdateStatistics:
            if (plainUpdates) {
                return leaderboard_.UpdatePlayerStatistics(player, *plainUpdates, updateId);
            }
            return leaderboard_.UpdatePlayerStatistics(player, ReadStatisticUpdates(body),
                                                       updateId);
        case Call::Page:
            return leaderboard_.GetLeaderboard(player, body);
        case Call::AroundPlayer:
            return leaderboard_.GetLeaderboardAroundPlayer(player, body);
        default:
            throw UnknownCall();
    }
}

CallAnswer CallRouter::Handle(const CallRequest& request) {
    CallAnswer answer;
    answer.requestId = NextRequestId();
    answer.reportErrorAsSuccess = EqualsIgnoringCase(Trimmed(request.reportErrorAsSuccess), "true");
    // This comes before the try block and the /Client/ checks: the classroom makes its own error
    // answers and uses the request id made here. Its answers keep their real HTTP status, so the
    // flag is cleared.
    if (classroom_ != nullptr && ClassCalls::Claims(request.target)) {
        CallAnswer classAnswer = classroom_->Handle(request, answer.requestId);
        classAnswer.reportErrorAsSuccess = false;
        return classAnswer;
    }
    if (request.method == "OPTIONS" &&
        PathOf(request.target).substr(0, kClientPrefix.size()) == kClientPrefix) {
        answer.preflight = true;
        answer.httpStatus = 204;
        return answer;
    }
    try {
        CallResult result = Run(request);
        answer.later = std::move(result.later);
        // With `later` set there is no body yet; Settle writes it. Otherwise the answer is
        // complete, apart from any commit it must wait for.
        if (!answer.later) {
            Succeed(answer, result.data);
            answer.commit = std::move(result.commit);
        }
    } catch (const ApiError& failure) {
        Fail(answer, failure);
    } catch (const std::exception& fault) {
        // The client hears only that something went wrong; the reason stays in the log.
        std::fprintf(stderr, "%.*s failed: %s\n", static_cast<int>(request.target.size()),
                     request.target.data(), fault.what());
        Fail(answer, InternalServerError());
    }
    return answer;
}

}  // namespace zalvoria
