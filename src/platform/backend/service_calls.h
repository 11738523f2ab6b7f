#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/backend/reply_envelope.h"

namespace zalvoria {

// The leaderboard calls as requests, whatever carries them: the body each call sends, the
// session ticket, and the handlers that wait for the replies. A transport (libcurl on a
// worker thread, the browser's fetch) only sends each request and hands its decoded reply
// back, on the frame loop's thread, through Hand().
//
// - Logged in means a session ticket is held. It comes with a successful login and goes when
//   the service says it is no good any more (the handler then sees a loginAgain error and
//   IsLoggedIn() is already false).
// - A handler that throws is stopped there with one debug line.
// - The session ticket never reaches the debug log.
class ServiceCalls : public BackendClient {
public:
    explicit ServiceCalls(std::string titleId) : titleId_(std::move(titleId)) {}

    bool IsLoggedIn() const override { return !ticket_.empty(); }
    void LoginWithCustomId(const std::string& customId, bool createAccount,
                           std::function<void(const LoginResult&)> onSuccess,
                           ErrorHandler onError) final;
    void UpdateDisplayName(const std::string& displayName,
                           std::function<void(const std::string&)> onSuccess,
                           ErrorHandler onError) final;
    using BackendClient::UpdateStatistic;
    void UpdateStatistic(const std::string& statistic, int value, const std::string& updateId,
                         std::function<void()> onSuccess, ErrorHandler onError) final;
    void GetLeaderboard(const std::string& statistic, int startPosition, int maxResults,
                        PageHandler onSuccess, ErrorHandler onError) final;
    void GetLeaderboardAroundPlayer(const std::string& statistic, int maxResults,
                                    PageHandler onSuccess, ErrorHandler onError) final;
    void JoinClass(const std::string& code, const std::string& displayName,
                   std::function<void(const std::string&)> onSuccess, ErrorHandler onError) final;
    void GetClassStatus(std::function<void(const std::optional<std::string>&)> onSuccess,
                        ErrorHandler onError) final;
    void LeaveClass(std::function<void()> onSuccess, ErrorHandler onError) final;
    void SendClassResults(const ClassResults& results, std::function<void(bool)> onSuccess,
                          ErrorHandler onError) final;
    void GetClassLessons(LessonsHandler onSuccess, ErrorHandler onError) final;

protected:
    struct Request {
        std::uint64_t id = 0;
        BackendCall call = BackendCall::statistics;
        std::string body;
        std::string ticket;    // empty for the login
        std::string updateId;  // a statistics update's, sent as X-Zalvoria-Update-Id
    };
    // Puts a request on its way; its reply comes back through Hand(), never within Send().
    virtual void Send(Request request) = 0;
    // Runs the handlers waiting for request `id`, once; an id with none waiting is passed over.
    void Hand(std::uint64_t id, DecodedReply& reply);

private:
    struct Handlers {
        BackendCall call = BackendCall::statistics;
        std::function<void(const LoginResult&)> login;
        std::function<void(const std::string&)> name;
        std::function<void(const std::optional<std::string>&)> classStatus;
        std::function<void()> done;
        std::function<void(bool)> applied;
        LessonsHandler lessons;
        PageHandler page;
        ErrorHandler error;
        std::string requestedName;
    };

    void RequireLogin() const;
    void Submit(BackendCall call, std::string body, Handlers handlers, std::string updateId = {});
    void Run(const Handlers& handlers, DecodedReply& reply);

    std::string titleId_;
    std::string ticket_;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, Handlers> handlers_;
};

// The address of a call: the base URL, "/" and the call's path ("Client/GetLeaderboard",
// "class/join").
std::string CallUrl(const std::string& baseUrl, BackendCall call);
// The headers every request carries ("Name: value"), with the ticket and the update id when
// there are.
std::vector<std::string> RequestHeaders(const std::string& ticket,
                                        const std::string& updateId = {});

}  // namespace zalvoria
