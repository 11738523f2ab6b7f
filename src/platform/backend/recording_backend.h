#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend_client.h"

namespace zalvoria {

// A service stand-in for tests: it records every call and holds it until the test answers it.
// Answers are handed to their handlers in the next Deliver(), as a real client does.
//
//   RecordingBackend backend;
//   ... the behaviour calls backend.UpdateStatistic("ExperienceTotalScore", 5, ...)
//   ASSERT_EQ(backend.requests().back().call, "UpdatePlayerStatistics");
//   backend.Succeed(0);          // or Fail(0, error), or AnswerPage(0, rows)
//   engine.Advance(1);           // the frame loop delivers
class RecordingBackend final : public BackendClient {
public:
    struct Request {
        std::string call;  // "LoginWithCustomID", "UpdateUserTitleDisplayName",
                           // "UpdatePlayerStatistics", "GetLeaderboard",
                           // "GetLeaderboardAroundPlayer", "class/join", "class/status",
                           // "class/leave", "class/results", "class/lessons"
        std::string customId;
        std::string classCode;      // of a join
        ClassResults classResults;  // of a results batch
        bool createAccount = false;
        std::string displayName;
        std::string statistic;
        int value = 0;
        std::string updateId;  // of a statistics update; empty when it named none
        int startPosition = 0;
        int maxResults = 0;
        bool answered = false;
    };

    // Starts logged in when asked, as if an earlier scene of the run had logged in.
    explicit RecordingBackend(bool loggedIn = false) : loggedIn_(loggedIn) {}

    const std::vector<Request>& requests() const { return requests_; }
    // The calls of one kind, in the order they were made.
    std::vector<Request> Calls(const std::string& call) const;

    // Answers request `index` with success. A login logs in with `playerId` (and the display
    // name, when given, as its profile); a name update answers with its own name.
    void Succeed(std::size_t index, const std::string& playerId = "PLAYER1",
                 std::optional<std::string> profileName = std::nullopt);
    void AnswerPage(std::size_t index, std::vector<LeaderboardEntry> rows);
    // Answers a join or a status call with the class's name (none: in no class).
    void AnswerClass(std::size_t index, std::optional<std::string> className);
    // Answers a lessons call with these lessons.
    void AnswerLessons(std::size_t index, std::vector<ClassLessonEntry> lessons);
    void Fail(std::size_t index, BackendError error);
    void SetLoggedIn(bool loggedIn) { loggedIn_ = loggedIn; }

    bool IsLoggedIn() const override { return loggedIn_; }
    // The service it stands for; a test names another to play a second server.
    void SetServiceName(std::string name) { serviceName_ = std::move(name); }
    std::string ServiceName() const override { return serviceName_; }
    void LoginWithCustomId(const std::string& customId, bool createAccount,
                           std::function<void(const LoginResult&)> onSuccess,
                           ErrorHandler onError) override;
    void UpdateDisplayName(const std::string& displayName,
                           std::function<void(const std::string&)> onSuccess,
                           ErrorHandler onError) override;
    using BackendClient::UpdateStatistic;
    void UpdateStatistic(const std::string& statistic, int value, const std::string& updateId,
                         std::function<void()> onSuccess, ErrorHandler onError) override;
    void GetLeaderboard(const std::string& statistic, int startPosition, int maxResults,
                        PageHandler onSuccess, ErrorHandler onError) override;
    void GetLeaderboardAroundPlayer(const std::string& statistic, int maxResults,
                                    PageHandler onSuccess, ErrorHandler onError) override;
    void JoinClass(const std::string& code, const std::string& displayName,
                   std::function<void(const std::string&)> onSuccess,
                   ErrorHandler onError) override;
    void GetClassStatus(std::function<void(const std::optional<std::string>&)> onSuccess,
                        ErrorHandler onError) override;
    void LeaveClass(std::function<void()> onSuccess, ErrorHandler onError) override;
    // Succeed() answers it as applied now.
    void SendClassResults(const ClassResults& results, std::function<void(bool)> onSuccess,
                          ErrorHandler onError) override;
    void GetClassLessons(LessonsHandler onSuccess, ErrorHandler onError) override;
    void Deliver() override;
    bool Pending() const override;

private:
    struct Handlers {
        std::function<void(const LoginResult&)> login;
        std::function<void(const std::string&)> name;
        std::function<void(const std::optional<std::string>&)> classStatus;
        std::function<void()> done;
        std::function<void(bool)> applied;
        LessonsHandler lessons;
        PageHandler page;
        ErrorHandler error;
    };
    std::size_t Record(Request request, Handlers handlers);
    void RequireLogin() const;

    bool loggedIn_;
    std::string serviceName_ = "http://127.0.0.1:8700 ZALV1";
    std::vector<Request> requests_;
    std::vector<Handlers> handlers_;
    std::deque<std::function<void()>> due_;
};

}  // namespace zalvoria
