/*
 * Plays the leaderboard service in memory. Each service call becomes a Request and a Handlers
 * entry under one shared index, and no handler runs at that point. Answering an index marks its
 * request and puts a closure in due_; Deliver() later runs those closures, which is where handlers
 * get called. Apart from the login, the calls throw while loggedIn_ is false; the constructor,
 * SetLoggedIn() or a delivered successful login makes it true.
 */
#include "platform/backend/recording_backend.h"

#include <stdexcept>

namespace zalvoria {

// The result holds copies, so a later answer does not show in their `answered` flags. A position
// in it is not the index the answering methods take: after a login and two leaderboard calls, the
// second leaderboard call is 1 here but 2 in requests_.
std::vector<RecordingBackend::Request> RecordingBackend::Calls(const std::string& call) const {
    std::vector<Request> found;
    for (const auto& r : requests_) {
        if (r.call == call) {
            found.push_back(r);
        }
    }
    return found;
}

// Throws straight at the caller instead of using the error handler. The calls run it before they
// record anything, so a refused call leaves no request behind that would keep Pending() true.
void RecordingBackend::RequireLogin() const {
    if (!loggedIn_) {
        throw NotLoggedInError();
    }
}

// The two vectors must grow together, because the answering methods look up the request and its
// handlers with the same index. The first call gets index 0.
std::size_t RecordingBackend::Record(Request request, Handlers handlers) {
    requests_.push_back(std::move(request));
    handlers_.push_back(std::move(handlers));
    return requests_.size() - 1;
}

// Needs no login, unlike the other calls. Recording it does not log in either: that happens when
// the answer queued by Succeed() is delivered.
void RecordingBackend::LoginWithCustomId(const std::string& customId, bool createAccount,
                                         std::function<void(const LoginResult&)> onSuccess,
                                         ErrorHandler onError) {
    Request r;
    r.call = "LoginWithCustomID";
    r.customId = customId;
    r.createAccount = createAccount;
    Handlers h;
    h.login = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::UpdateDisplayName(const std::string& displayName,
                                         std::function<void(const std::string&)> onSuccess,
                                         ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "UpdateUserTitleDisplayName";
    r.displayName = displayName;
    Handlers h;
    h.name = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::UpdateStatistic(const std::string& statistic, int value,
                                       const std::string& updateId, std::function<void()> onSuccess,
                                       ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "UpdatePlayerStatistics";
    r.statistic = statistic;
    r.value = value;
    r.updateId = updateId;
    Handlers h;
    h.done = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::GetLeaderboard(const std::string& statistic, int startPosition,
                                      int maxResults, PageHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "GetLeaderboard";
    r.statistic = statistic;
    r.startPosition = startPosition;
    r.maxResults = maxResults;
    Handlers h;
    h.page = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::GetLeaderboardAroundPlayer(const std::string& statistic, int maxResults,
                                                  PageHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "GetLeaderboardAroundPlayer";
    r.statistic = statistic;
    r.maxResults = maxResults;
    Handlers h;
    h.page = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::JoinClass(const std::string& code, const std::string& displayName,
                                 std::function<void(const std::string&)> onSuccess,
                                 ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "class/join";
    r.classCode = code;
    r.displayName = displayName;
    Handlers h;
    // A join shares the `name` slot with the display name update; AnswerClass() calls it with the
    // class's name.
    h.name = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::GetClassStatus(
    std::function<void(const std::optional<std::string>&)> onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "class/status";
    Handlers h;
    h.classStatus = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::LeaveClass(std::function<void()> onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "class/leave";
    Handlers h;
    h.done = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::SendClassResults(const ClassResults& results,
                                        std::function<void(bool)> onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "class/results";
    r.classResults = results;
    // The batch's id is stored here as well, so a test reads it from the same field as the id of a
    // statistics update.
    r.updateId = results.batchId;
    Handlers h;
    h.applied = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::GetClassLessons(LessonsHandler onSuccess, ErrorHandler onError) {
    RequireLogin();
    Request r;
    r.call = "class/lessons";
    Handlers h;
    h.lessons = std::move(onSuccess);
    h.error = std::move(onError);
    Record(std::move(r), std::move(h));
}

void RecordingBackend::AnswerLessons(std::size_t index, std::vector<ClassLessonEntry> lessons) {
    Request& r = requests_.at(index);
    if (r.answered) {
        throw std::logic_error("request answered twice: " + r.call);
    }
    r.answered = true;
    // The closure gets its own copy of the handlers. A handler may make another call while it
    // runs, and that can reallocate handlers_, so a reference into the vector could dangle.
    Handlers h = handlers_.at(index);
    due_.push_back([h, lessons = std::move(lessons)] {
        if (h.lessons) {
            h.lessons(lessons);
        }
    });
}

void RecordingBackend::AnswerClass(std::size_t index, std::optional<std::string> className) {
    Request& r = requests_.at(index);
    if (r.answered) {
        throw std::logic_error("request answered twice: " + r.call);
    }
    r.answered = true;
    Handlers h = handlers_.at(index);
    // One answer serves both kinds of call, since a join has only `name` set and a status call
    // only `classStatus`. The join's handler takes a plain string, so no class reaches it as "";
    // the status handler can tell no class from an empty name.
    due_.push_back([h, className = std::move(className)] {
        if (h.name) {
            h.name(className.value_or(""));
        }
        if (h.classStatus) {
            h.classStatus(className);
        }
    });
}

void RecordingBackend::Succeed(std::size_t index, const std::string& playerId,
                               std::optional<std::string> profileName) {
    Request& r = requests_.at(index);
    if (r.answered) {
        throw std::logic_error("request answered twice: " + r.call);
    }
    r.answered = true;
    Handlers h = handlers_.at(index);
    if (r.call == "LoginWithCustomID") {
        LoginResult result;
        result.playerId = playerId;
        // The profile name decides all of these fields: Succeed(0, "P1") gives a newly created
        // player without a profile, Succeed(0, "P1", "Ann") an existing one with a profile named
        // Ann.
        result.newlyCreated = !profileName.has_value();
        result.hasProfile = profileName.has_value();
        result.displayName = profileName;
        due_.push_back([this, h, result] {
            // Set at delivery, not in Succeed(), so calls made between the two still throw. It
            // comes before the handler so that the handler can go straight on to calls that need a
            // login.
            loggedIn_ = true;
            if (h.login) {
                h.login(result);
            }
        });
    } else if (r.call == "UpdateUserTitleDisplayName") {
        // Takes a copy of the name, because `r` points into requests_, which may have been
        // reallocated by the time this runs.
        due_.push_back([h, name = r.displayName] {
            if (h.name) {
                h.name(name);
            }
        });
    } else if (r.call == "class/results") {
        due_.push_back([h] {
            if (h.applied) {
                h.applied(true);
            }
        });
    } else if (r.call == "UpdatePlayerStatistics" || r.call == "class/leave") {
        due_.push_back([h] {
            if (h.done) {
                h.done();
            }
        });
    } else {
        // A leaderboard call answered without rows of its own succeeds with an empty page.
        AnswerPage(index, {});
        return;
    }
}

void RecordingBackend::AnswerPage(std::size_t index, std::vector<LeaderboardEntry> rows) {
    Request& r = requests_.at(index);
    r.answered = true;
    Handlers h = handlers_.at(index);
    due_.push_back([h, rows = std::move(rows)] {
        if (h.page) {
            h.page(rows);
        }
    });
}

void RecordingBackend::Fail(std::size_t index, BackendError error) {
    Request& r = requests_.at(index);
    r.answered = true;
    Handlers h = handlers_.at(index);
    due_.push_back([h, error = std::move(error)] {
        if (h.error) {
            h.error(error);
        }
    });
}

void RecordingBackend::Deliver() {
    std::deque<std::function<void()>> now;
    // Takes the whole queue before running any of it. An answer that a handler queues during this
    // loop lands in the emptied due_ and waits for the next Deliver(), so the loop ends and the
    // deque being walked does not change.
    now.swap(due_);
    for (auto& run : now) {
        run();
    }
}

// True both for answers not yet delivered and for requests not yet answered, so one request a test
// leaves unanswered keeps it true.
bool RecordingBackend::Pending() const {
    if (!due_.empty()) {
        return true;
    }
    for (const auto& r : requests_) {
        if (!r.answered) {
            return true;
        }
    }
    return false;
}

}  // namespace zalvoria
