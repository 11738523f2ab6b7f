#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace zalvoria {

// The game's side of the leaderboard service: logging in with the install id, the display name,
// the two statistics and leaderboard pages. Every call returns at once; its reply reaches one of
// its two handlers later, on the main thread, when the frame loop calls Deliver(). No call ever
// waits on the network.
//
// Rules for callers:
// - A call other than the login made while not logged in throws NotLoggedInError at once and no
//   handler runs (callers that must go on catch it).
// - Handlers may run in any order; each one sees the state it finds when it runs.
// - A handler may make further calls; their replies come in a later Deliver().
// - A reply saying the session is no good any more (Kind::loginAgain) logs the client out
//   before its handler runs.

// One row of a board as the service sends it: position 0 is first place.
struct LeaderboardEntry {
    int position = 0;
    std::optional<std::string> displayName;
    std::string playerId;
    int value = 0;
};

struct LoginResult {
    std::string playerId;
    bool newlyCreated = false;
    // Present when the player already has a profile; a brand-new player has none.
    bool hasProfile = false;
    std::optional<std::string> displayName;
};

// A failed call. `report` is the readable report: the message, one line per detail field
// ("Field: msg1, msg2"), then "RequestId: <id>" when known.
struct BackendError {
    enum class Kind {
        network,     // no connection, refused, timed out, cut off, or a reply that is not ours
        server,      // 5xx
        throttled,   // 429; retryAfterSeconds says when to try again
        loginAgain,  // the ticket is unknown or expired
        final,       // any other refusal (bad input, name taken, ...)
    };
    Kind kind = Kind::network;
    // For a network fault: how far the call got, so a screen can say what is missing.
    enum class Reach {
        answered,      // the service answered (not a network fault)
        refused,       // the address refused the connection: nothing listens there
        notAnswering,  // connected, or trying to, but no answer came in time, or it was cut off
        noNetwork,     // the name did not resolve, or the network is unreachable
    };
    Reach reach = Reach::answered;
    int httpStatus = 0;
    std::string error;  // the service's error name, e.g. "NameNotAvailable"; empty for network
    int errorCode = 0;
    std::string report;
    int retryAfterSeconds = 0;

    // Worth sending again later: network faults, 5xx and throttling.
    bool Retryable() const {
        return kind == Kind::network || kind == Kind::server || kind == Kind::throttled;
    }
};

// What a game in a class tells its class's server in one batch: per set played its solved
// count, question index and last activity (seconds since 1970), and per question solved the
// wrong tries before the solve and whether Help or the worked steps were used. `batchId` names
// the batch: a resend carries the same id, and the server applies a batch once.
struct ClassSetResult {
    std::string set;
    int solved = 0;
    int questionIndex = 0;
    long long lastActive = 0;
};
struct ClassQuestionResult {
    std::string set;
    std::string line;
    int wrongTries = 0;
    bool help = false;
    bool steps = false;
};
struct ClassResults {
    std::string batchId;
    std::optional<int> experience;
    std::optional<int> highScore;
    std::vector<ClassSetResult> sets;
    std::vector<ClassQuestionResult> questions;
};

// One lesson of the player's class as the server lists it. The fields are as they came: a field
// missing or of another type is left empty (or 0) and named in `unreadable`, so the game can
// refuse that lesson alone and keep the others. `text` is the lesson's question set, or
// `shipped` names one of the game's own sets ("add/easy-set1") in its place.
struct ClassLessonEntry {
    long long id = 0;
    std::string title;
    std::string operation;  // "add", "minus", "multiply", "divide"
    std::string set;        // the server's key of its progress, "lesson/ID"
    std::string text;
    std::string shipped;
    int questions = 0;
    long long created = 0;
    std::string unreadable;  // "Id is no whole number; Text is no text", empty when none
};

class NotLoggedInError : public std::logic_error {
public:
    NotLoggedInError() : std::logic_error("the leaderboard service is not logged in") {}
};

class BackendClient {
public:
    virtual ~BackendClient() = default;

    using ErrorHandler = std::function<void(const BackendError&)>;
    using PageHandler = std::function<void(const std::vector<LeaderboardEntry>&)>;

    // Held from the first successful login for the rest of the run.
    virtual bool IsLoggedIn() const = 0;
    // Whether calls go to the address the game has built in (no one chose one).
    virtual bool AtBuiltInAddress() const { return false; }
    // Which service the calls go to (its base URL and title), as one text that tells one
    // server's players and classes from another's; empty when the calls go nowhere.
    virtual std::string ServiceName() const { return {}; }

    virtual void LoginWithCustomId(const std::string& customId, bool createAccount,
                                   std::function<void(const LoginResult&)> onSuccess,
                                   ErrorHandler onError) = 0;
    // onSuccess gets the name the service now holds.
    virtual void UpdateDisplayName(const std::string& displayName,
                                   std::function<void(const std::string&)> onSuccess,
                                   ErrorHandler onError) = 0;
    // One statistic per call. `updateId` (32 lowercase hex digits, or empty for none) names the
    // update: a resend of it carries the same id, and a service that keeps the ids it applied
    // answers a repeat as a success without applying it again. It travels as the header
    // X-Zalvoria-Update-Id; the body is the hosted service's, so one that ignores the header
    // still takes the update (then a resend may count twice).
    virtual void UpdateStatistic(const std::string& statistic, int value,
                                 const std::string& updateId, std::function<void()> onSuccess,
                                 ErrorHandler onError) = 0;
    void UpdateStatistic(const std::string& statistic, int value, std::function<void()> onSuccess,
                         ErrorHandler onError) {
        UpdateStatistic(statistic, value, std::string(), std::move(onSuccess), std::move(onError));
    }
    virtual void GetLeaderboard(const std::string& statistic, int startPosition, int maxResults,
                                PageHandler onSuccess, ErrorHandler onError) = 0;
    // The rows around the logged-in player (the top rows when the player has no value yet).
    virtual void GetLeaderboardAroundPlayer(const std::string& statistic, int maxResults,
                                            PageHandler onSuccess, ErrorHandler onError) = 0;

    // The classroom calls of a school's own server, with the same ticket. A join names the
    // class by its code and the child by `displayName`; onSuccess gets the class's name. A
    // player is in one class at a time: joining another leaves the first.
    virtual void JoinClass(const std::string& code, const std::string& displayName,
                           std::function<void(const std::string&)> onSuccess,
                           ErrorHandler onError) = 0;
    // onSuccess gets the class's name, or nothing when the player is in no class.
    virtual void GetClassStatus(std::function<void(const std::optional<std::string>&)> onSuccess,
                                ErrorHandler onError) = 0;
    virtual void LeaveClass(std::function<void()> onSuccess, ErrorHandler onError) = 0;
    // onSuccess learns whether the batch was applied now (false: it had been before).
    virtual void SendClassResults(const ClassResults& results, std::function<void(bool)> onSuccess,
                                  ErrorHandler onError) = 0;
    // The lessons the player's class has, as the server lists them.
    using LessonsHandler = std::function<void(const std::vector<ClassLessonEntry>&)>;
    virtual void GetClassLessons(LessonsHandler onSuccess, ErrorHandler onError) = 0;

    // Runs the handlers of every reply that has arrived. The frame loop calls it once a frame.
    // A window's loop sleeps while nothing moves: a client calls WakeFrameLoop()
    // (platform/services/frame_wake.h) from whichever thread a reply lands on, so the next
    // frame delivers it.
    virtual void Deliver() = 0;
    // Whether the frame loop has to run a frame for a reply: one is ready for Deliver(), or, for
    // a client that cannot wake the loop, one is still awaited.
    virtual bool Pending() const = 0;
    // Blocks until every call made so far has its reply ready for Deliver(), or `limit` has
    // passed; true when nothing is left on the wire. Only headless runs and tests call it, so
    // that what they see does not depend on how fast the network is; a window never does.
    // Clients whose replies do not come over a network return at once.
    virtual bool AwaitReplies(std::chrono::milliseconds /*limit*/) { return true; }
};

// A client that never reaches a service: the login fails with a network error, every other
// call throws NotLoggedInError. What a run has when no service is set up.
class OfflineBackend final : public BackendClient {
public:
    bool IsLoggedIn() const override { return false; }
    void LoginWithCustomId(const std::string&, bool, std::function<void(const LoginResult&)>,
                           ErrorHandler onError) override;
    void UpdateDisplayName(const std::string&, std::function<void(const std::string&)>,
                           ErrorHandler) override {
        throw NotLoggedInError();
    }
    using BackendClient::UpdateStatistic;
    void UpdateStatistic(const std::string&, int, const std::string&, std::function<void()>,
                         ErrorHandler) override {
        throw NotLoggedInError();
    }
    void GetLeaderboard(const std::string&, int, int, PageHandler, ErrorHandler) override {
        throw NotLoggedInError();
    }
    void GetLeaderboardAroundPlayer(const std::string&, int, PageHandler, ErrorHandler) override {
        throw NotLoggedInError();
    }
    void JoinClass(const std::string&, const std::string&, std::function<void(const std::string&)>,
                   ErrorHandler) override {
        throw NotLoggedInError();
    }
    void GetClassStatus(std::function<void(const std::optional<std::string>&)>,
                        ErrorHandler) override {
        throw NotLoggedInError();
    }
    void LeaveClass(std::function<void()>, ErrorHandler) override { throw NotLoggedInError(); }
    void SendClassResults(const ClassResults&, std::function<void(bool)>, ErrorHandler) override {
        throw NotLoggedInError();
    }
    void GetClassLessons(LessonsHandler, ErrorHandler) override { throw NotLoggedInError(); }
    void Deliver() override;
    bool Pending() const override { return !failedLogins_.empty(); }

private:
    std::vector<ErrorHandler> failedLogins_;
};

}  // namespace zalvoria
