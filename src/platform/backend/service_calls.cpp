/*
 * Turns each backend call into a JSON body plus a set of handlers, and later matches the decoded
 * reply to those handlers. A public method fills a Handlers record and passes it to Submit, which
 * files it under a fresh id and gives the request to the transport's Send. When the transport
 * calls Hand with that id, Run updates the session ticket and picks the handler that fits the
 * call. The ticket is the shared state: a successful login sets it, a loginAgain error clears it,
 * and the other calls need it before they start.
 */
#include "platform/backend/service_calls.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {
using nlohmann::json;

// Only an id of our own form goes into a header: nothing else can end a header line there.
bool IsUpdateId(const std::string& id) {
    // Exactly 32 characters, digits or lowercase a to f; one uppercase letter or a dash is enough
    // to refuse the id.
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}
}  // namespace

// Throws straight to the caller instead of going through onError. The methods that need a ticket
// call it first, so a refused call leaves no handlers behind and sends nothing.
void ServiceCalls::RequireLogin() const {
    if (!IsLoggedIn()) {
        throw NotLoggedInError();
    }
}

void ServiceCalls::LoginWithCustomId(const std::string& customId, bool createAccount,
                                     std::function<void(const LoginResult&)> onSuccess,
                                     ErrorHandler onError) {
    // In nlohmann::json a brace list whose items are all pairs led by a string becomes an object,
    // so the doubled braces around a single pair matter: {{"ShowDisplayName", true}} is an object,
    // while {"ShowDisplayName", true} alone would be a two-item array.
    json body = {
        {"TitleId", titleId_},
        {"CustomId", customId},
        {"CreateAccount", createAccount},
        {"InfoRequestParameters",
         {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowDisplayName", true}}}}}};
    Handlers h;
    h.call = BackendCall::login;
    h.login = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::login, body.dump(), std::move(h));
}

void ServiceCalls::UpdateDisplayName(const std::string& displayName,
                                     std::function<void(const std::string&)> onSuccess,
                                     ErrorHandler onError) {
    RequireLogin();
    // Names are typed by children: any bytes that are not UTF-8 are sent as U+FFFD rather than
    // making the whole call fail to encode.
    json body = {{"DisplayName", displayName}};
    Handlers h;
    h.call = BackendCall::displayName;
    h.name = std::move(onSuccess);
    h.error = std::move(onError);
    // Kept so that Run can still report a name when the reply brings none.
    h.requestedName = displayName;
    Submit(BackendCall::displayName, body.dump(-1, ' ', false, json::error_handler_t::replace),
           std::move(h));
}

void ServiceCalls::UpdateStatistic(const std::string& statistic, int value,
                                   const std::string& updateId, std::function<void()> onSuccess,
                                   ErrorHandler onError) {
    RequireLogin();
    // The explicit json::array wraps the one object in a list: statistic "xp" with value 120 gives
    // {"Statistics":[{"StatisticName":"xp","Value":120}]}.
    json body = {{"Statistics", json::array({{{"StatisticName", statistic}, {"Value", value}}})}};
    Handlers h;
    h.call = BackendCall::statistics;
    h.done = std::move(onSuccess);
    h.error = std::move(onError);
    // An id of another form is dropped without an error: the update still goes out, only without
    // its id header.
    Submit(BackendCall::statistics, body.dump(), std::move(h),
           IsUpdateId(updateId) ? updateId : "");
}

void ServiceCalls::GetLeaderboard(const std::string& statistic, int startPosition, int maxResults,
                                  PageHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    // Position and count go out as given, with no range check here.
    json body = {{"StatisticName", statistic},
                 {"StartPosition", startPosition},
                 {"MaxResultsCount", maxResults},
                 {"ProfileConstraints", {{"ShowDisplayName", true}}}};
    Handlers h;
    h.call = BackendCall::leaderboard;
    h.page = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::leaderboard, body.dump(), std::move(h));
}

void ServiceCalls::GetLeaderboardAroundPlayer(const std::string& statistic, int maxResults,
                                              PageHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    // The body names no player, so the ticket is what ties the request to one.
    json body = {{"StatisticName", statistic},
                 {"MaxResultsCount", maxResults},
                 {"ProfileConstraints", {{"ShowDisplayName", true}}}};
    Handlers h;
    h.call = BackendCall::aroundPlayer;
    h.page = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::aroundPlayer, body.dump(), std::move(h));
}

void ServiceCalls::JoinClass(const std::string& code, const std::string& displayName,
                             std::function<void(const std::string&)> onSuccess,
                             ErrorHandler onError) {
    RequireLogin();
    json body = {{"Code", code}, {"Name", displayName}};
    Handlers h;
    h.call = BackendCall::classJoin;
    h.name = std::move(onSuccess);
    h.error = std::move(onError);
    // With the replace handler, bad UTF-8 in the code or the name becomes U+FFFD; the default
    // handler would throw out of this method.
    Submit(BackendCall::classJoin, body.dump(-1, ' ', false, json::error_handler_t::replace),
           std::move(h));
}

void ServiceCalls::GetClassStatus(std::function<void(const std::optional<std::string>&)> onSuccess,
                                  ErrorHandler onError) {
    RequireLogin();
    Handlers h;
    h.call = BackendCall::classStatus;
    h.classStatus = std::move(onSuccess);
    h.error = std::move(onError);
    // An empty object, because this call has no parameters but the body is still announced as
    // JSON.
    Submit(BackendCall::classStatus, "{}", std::move(h));
}

void ServiceCalls::LeaveClass(std::function<void()> onSuccess, ErrorHandler onError) {
    RequireLogin();
    Handlers h;
    h.call = BackendCall::classLeave;
    h.done = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::classLeave, "{}", std::move(h));
}

void ServiceCalls::SendClassResults(const ClassResults& results,
                                    std::function<void(bool)> onSuccess, ErrorHandler onError) {
    RequireLogin();
    // Both lists are created up front, so a batch without sets or questions still carries them as
    // [].
    json body = {
        {"BatchId", results.batchId}, {"Sets", json::array()}, {"Questions", json::array()}};
    // The test is whether a value is held, not whether it is nonzero: an experience of 0 is sent,
    // an absent one leaves the key out. The high score works the same way.
    if (results.experience) {
        body["Experience"] = *results.experience;
    }
    if (results.highScore) {
        body["HighScore"] = *results.highScore;
    }
    for (const ClassSetResult& set : results.sets) {
        body["Sets"].push_back({{"Set", set.set},
                                {"Solved", set.solved},
                                {"QuestionIndex", set.questionIndex},
                                {"LastActive", set.lastActive}});
    }
    for (const ClassQuestionResult& q : results.questions) {
        body["Questions"].push_back({{"Set", q.set},
                                     {"Line", q.line},
                                     {"WrongTries", q.wrongTries},
                                     {"Help", q.help},
                                     {"Steps", q.steps}});
    }
    Handlers h;
    h.call = BackendCall::classResults;
    h.applied = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::classResults, body.dump(-1, ' ', false, json::error_handler_t::replace),
           std::move(h));
}

void ServiceCalls::GetClassLessons(LessonsHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    Handlers h;
    h.call = BackendCall::classLessons;
    h.lessons = std::move(onSuccess);
    h.error = std::move(onError);
    Submit(BackendCall::classLessons, "{}", std::move(h));
}

void ServiceCalls::Submit(BackendCall call, std::string body, Handlers handlers,
                          std::string updateId) {
    Request request;
    request.id = nextId_++;
    request.call = call;
    request.body = std::move(body);
    request.updateId = std::move(updateId);
    // The ticket is copied at this moment, so a later change of ticket_ does not touch requests
    // already on their way. A login goes without one even when a ticket is held.
    if (call != BackendCall::login) {
        request.ticket = ticket_;
    }
    // Filed before Send, so the handlers are in place whenever the reply is handed back.
    handlers_.emplace(request.id, std::move(handlers));
    Send(std::move(request));
}

void ServiceCalls::Hand(std::uint64_t id, DecodedReply& reply) {
    auto found = handlers_.find(id);
    if (found == handlers_.end()) {
        return;
    }
    // Taken out of the map before they run: a handler may start another call, whose insertion can
    // rehash the map and invalidate `found`. It also makes a second reply with the same id find
    // nothing.
    Handlers handlers = std::move(found->second);
    handlers_.erase(found);
    try {
        Run(handlers, reply);
    } catch (const std::exception& e) {
        Log(std::string("A leaderboard reply could not be handled: ") + e.what());
    }
}

void ServiceCalls::Run(const Handlers& h, DecodedReply& reply) {
    if (reply.error) {
        // Only this kind ends the session; after other errors, such as a network fault, the ticket
        // stays and the next call can go ahead.
        if (reply.error->kind == BackendError::Kind::loginAgain) {
            ticket_.clear();
        }
        if (h.error) {
            h.error(*reply.error);
        }
        return;
    }
    // There is no default case, so a new BackendCall needs its own case here, or its success
    // handler would never run.
    switch (h.call) {
        case BackendCall::login:
            // Stored before the handler runs, so the handler can make calls that need a login. It
            // is stored even when no handler was given.
            ticket_ = reply.sessionTicket;
            if (h.login) {
                h.login(reply.login);
            }
            break;
        case BackendCall::displayName:
            if (h.name) {
                // If "Fox" was requested and the reply holds an empty name, the handler gets
                // "Fox"; otherwise the service's own version wins.
                h.name(reply.displayName.empty() ? h.requestedName : reply.displayName);
            }
            break;
        case BackendCall::classJoin:
            if (h.name) {
                // A join without a class name in its reply reports an empty string, whereas the
                // status call passes the optional on, so its handler can tell "no class" apart.
                h.name(reply.className.value_or(""));
            }
            break;
        case BackendCall::classStatus:
            if (h.classStatus) {
                h.classStatus(reply.className);
            }
            break;
        case BackendCall::classResults:
            if (h.applied) {
                h.applied(reply.applied);
            }
            break;
        case BackendCall::classLessons:
            if (h.lessons) {
                h.lessons(reply.lessons);
            }
            break;
        case BackendCall::statistics:
        case BackendCall::classLeave:
            if (h.done) {
                h.done();
            }
            break;
        case BackendCall::leaderboard:
        case BackendCall::aroundPlayer:
            if (h.page) {
                h.page(reply.entries);
            }
            break;
    }
}

// The slash is added without a check, so a base URL that already ends in one would get two.
std::string CallUrl(const std::string& baseUrl, BackendCall call) {
    return baseUrl + "/" + CallPath(call);
}

std::vector<std::string> RequestHeaders(const std::string& ticket, const std::string& updateId) {
    std::vector<std::string> headers = {"Content-Type: application/json; charset=utf-8",
                                        "Accept: application/json",
                                        "X-PlayFabSDK: ZalvoriaGame-1.0"};
    // An empty string means no header at all, so a login carries just the three fixed ones.
    if (!ticket.empty()) {
        headers.push_back("X-Authorization: " + ticket);
    }
    if (!updateId.empty()) {
        headers.push_back("X-Zalvoria-Update-Id: " + updateId);
    }
    return headers;
}

}  // namespace zalvoria
