/*
 * Logs the game in to the leaderboard service, sends it the player's name and statistics, and asks
 * for the pages of the two boards. Statistics go through StatisticOutbox, which holds them until
 * the service has answered, so a failed send or a lost session leaves them for a later chance.
 * After a login the first pages are held back by a counter until the name and the waiting
 * statistics have been answered. Requests capture a weak pointer to the manager, since answers can
 * come after its scene has ended; work on the outbox and the stored name goes on without it.
 */
#include "leaderboard/playfab_manager.h"
#include "platform/core/guarded_step.h"

#include <algorithm>
#include <cmath>

#include "leaderboard/class_outbox.h"
#include "leaderboard/display_name_rule.h"
#include "leaderboard/name_check.h"
#include "leaderboard/player_info.h"
#include "leaderboard/statistic_outbox.h"
#include "leaderboard/stored_player_name.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

// The unsent-name mark follows the stored name: set while the service does not have it yet,
// cleared once the service took it or refused it for good.
void MarkNameUnsent(const std::string& name, bool unsent) {
    // An answer may concern a name the player has since replaced. Its outcome must not touch the
    // mark of the newer name, which has an answer of its own to wait for.
    if (name != StoredPlayerName() || name.empty()) {
        return;
    }
    if (unsent) {
        preferences().SetInt(PlayfabManager::kUnsentNameKey, 1);
    } else {
        preferences().DeleteKey(PlayfabManager::kUnsentNameKey);
    }
}

}  // namespace

void PlayfabManager::Awake() {
    TakeInstanceSlot();
}

void PlayfabManager::Start() {
    // The session belongs to the backend, not to this object, so it may already exist when the
    // manager starts; the player id then comes from the store, where the login put it.
    if (backend().IsLoggedIn()) {
        Log("Player already login");
        loggedInPlayfabId = preferences().GetString(kPlayfabIdKey);
        // A screen that needs the service is a good moment for what waited.
        SendOutboxThenBoards();
        ClassOutbox::SendWaiting();
    } else {
        Log("Player not login. Call login function");
        Login();
    }
}

std::weak_ptr<PlayfabManager> PlayfabManager::Self() {
    return std::static_pointer_cast<PlayfabManager>(shared_from_this());
}

// The pause doubles with each failure: 2 seconds after the first, 4 after the second, 32 after the
// fifth, and 60 from the sixth on, where 64 is cut. The exponent stops at 8, so a long run of
// failures cannot overflow the power.
float PlayfabManager::LoginRetryPause(int failures) {
    constexpr float kLongestPause = 60.0f;
    if (failures < 1) {
        return 0.0f;
    }
    return std::min(kLongestPause, std::pow(2.0f, float(std::min(failures, 8))));
}

void PlayfabManager::Login() {
    auto self = Self();
    // Keeps TryAgain, the timed retry and OnError from starting a second login beside this one.
    // Both answers clear it first, because OnError reads it to decide whether to log in again.
    loginInFlight_ = true;
    backend().LoginWithCustomId(
        services().InstallId(), true,
        [self](const LoginResult& result) {
            if (auto m = self.lock()) {
                m->loginInFlight_ = false;
                m->OnLoginSuccess(result);
            }
        },
        [self](const BackendError& error) {
            if (auto m = self.lock()) {
                m->loginInFlight_ = false;
                m->OnError(error);
                // Counted before the pause is worked out. The longer of the two waits wins: a
                // third failure gives 8 seconds, but if the service asked for 30, it is 30.
                ++m->loginFailures_;
                m->ShowNoNetwork(true, &error);
                m->LoginLater(
                    std::max(LoginRetryPause(m->loginFailures_), float(error.retryAfterSeconds)));
            }
        });
}

void PlayfabManager::LoginLater(float seconds) {
    if (!attached() || !gameObject().activeInHierarchy()) {
        return;
    }
    // At most one retry waits at a time; a newer pause replaces the older one.
    if (retryRoutine_ != 0) {
        StopCoroutine(retryRoutine_);
    }
    retryRoutine_ = StartCoroutine(IERetryLogin(seconds));
}

Routine PlayfabManager::IERetryLogin(float seconds) {
    co_await WaitForSeconds{seconds};
    // Cleared once the wait is over, so that a later login does not try to stop a routine that has
    // done its waiting. The state is then checked afresh, as another login may have begun or
    // succeeded during the pause.
    retryRoutine_ = 0;
    if (!backend().IsLoggedIn() && !loginInFlight_) {
        Login();
    }
}

// Logged out, this cuts the waiting retry short and logs in now; the boards follow from the login.
// The failure count is kept, so another failure still lengthens the next pause.
void PlayfabManager::TryAgain() {
    ShowNoNetwork(false);
    if (!backend().IsLoggedIn()) {
        if (!loginInFlight_) {
            if (retryRoutine_ != 0) {
                StopCoroutine(retryRoutine_);
                retryRoutine_ = 0;
            }
            Login();
        }
        return;
    }
    GetLeaderboard();
    GetLeaderboardToughestPlayer();
}

// A refused connection means "not set up" only at the built-in address; at any other it reads as a
// service that does not answer. The last two cases share the text after the switch.
const char* NoBoardsText(const BackendError& why, bool builtInAddress) {
    switch (why.reach) {
        case BackendError::Reach::noNetwork:
            return kNoNetworkText;
        case BackendError::Reach::refused:
            return builtInAddress ? kNotSetUpText : kNotAnsweringText;
        case BackendError::Reach::notAnswering:
        case BackendError::Reach::answered:
            break;
    }
    return kNotAnsweringText;
}

// The text changes only when the notice is shown with a reason. Hiding it needs none, and either
// widget may be absent from the scene.
void PlayfabManager::ShowNoNetwork(bool shown, const BackendError* why) {
    if (shown && why && textNoNetwork) {
        textNoNetwork->text = NoBoardsText(*why, backend().AtBuiltInAddress());
    }
    if (goNoNetwork) {
        goNoNetwork->SetActive(shown);
    }
}

// Several requests can fail on the same lost session. The first to arrive starts the login, and
// the others find it in flight or already done.
void PlayfabManager::OnError(const BackendError& error) {
    Log("On Error playfab.");
    Log(error.report);
    // The service forgot the session (it lasts a day): log in again at once.
    if (error.kind == BackendError::Kind::loginAgain && !backend().IsLoggedIn() &&
        !loginInFlight_) {
        Login();
    }
}

void PlayfabManager::OnLoginSuccess(const LoginResult& result) {
    Log("Successful login/account create!");
    loginFailures_ = 0;
    if (retryRoutine_ != 0) {
        StopCoroutine(retryRoutine_);
        retryRoutine_ = 0;
    }
    ShowNoNetwork(false);
    loggedInPlayfabId = result.playerId;
    preferences().SetString(kPlayfabIdKey, result.playerId);
    // The first pages wait for the name and what waited, so they show the player as now.
    const std::function<void()> sendsMade = BoardsWaitFor();
    const std::string stored = StoredPlayerName();
    if (preferences().HasKey(kUnsentNameKey) && !stored.empty()) {
        // The player chose a name while the service could not hear it: that name wins over
        // the one the service still holds.
        SubmitPlayerName(stored, {.refused = {}, .answered = BoardsWaitFor()});
    } else if (result.hasProfile) {
        // SetUsername stores the service's name and shows it; without a live PlayerInfo the store
        // is left as it is.
        if (result.displayName) {
            if (PlayerInfo* info = PlayerInfo::Live()) {
                info->SetUsername(*result.displayName);
            }
        }
        // Sent even when the service holds no name: the display-name rule turns the absent one
        // into "Player" and a number.
        SubmitPlayerName(result.displayName, {.refused = {}, .answered = BoardsWaitFor()});
    }
    SendOutboxThenBoards();
    // Gives up the hold taken before the first send. Without that hold, a send answered at once
    // could bring the count to zero and ask for the pages while other sends were still to be made.
    sendsMade();
    ClassOutbox::SendWaiting();
}

// `answered` runs whether the name is taken, fails or cannot be sent for want of a login. The
// first pages may be counting on it, and a path that left it out would hold them back.
void PlayfabManager::SubmitPlayerName(const std::optional<std::string>& playerName,
                                      NameAnswer answer) {
    Log("SubmitPlayerName = " + playerName.value_or(""));
    // A name that PlayerInfo has already put through the rule comes out the same: "Al" became four
    // characters with its two blanks and gets no more. It therefore still equals the stored name
    // when MarkNameUnsent compares them.
    const std::string name = ApplyDisplayNameRule(playerName, random());
    if (!backend().IsLoggedIn()) {
        // Kept for the next login instead of stopping the caller, whose statistic update
        // comes next and must reach the outbox.
        MarkNameUnsent(name, true);
        if (answer.answered) {
            answer.answered();
        }
        return;
    }
    auto self = Self();
    backend().UpdateDisplayName(
        name,
        [self, name, answer](const std::string& held) {
            MarkNameUnsent(name, false);
            if (auto m = self.lock()) {
                m->OnDisplayNameUpdate(held);
            }
            if (answer.answered) {
                answer.answered();
            }
        },
        [self, name, answer](const BackendError& error) {
            // Must come before `refused`, which may put the old name back in the store; the mark
            // would then no longer match this name and would stay set. A passing fault keeps the
            // mark, so the next login sends the name again.
            MarkNameUnsent(name, error.kind != BackendError::Kind::final);
            if (auto m = self.lock()) {
                m->OnError(error);
            }
            if (error.kind == BackendError::Kind::final && answer.refused) {
                answer.refused(error.error == "NameNotAvailable" ? PlayerInfo::kNameTakenText
                                                                 : kNameRefusedText);
            }
            if (answer.answered) {
                answer.answered();
            }
        });
}

void PlayfabManager::OnDisplayNameUpdate(const std::string&) {
    Log("Updated display name!");
}

void PlayfabManager::SendLeaderboard(int score) {
    SendStatistic(kHighScoreStatistic, score);
}

// The toughest-player board ranks by the experience statistic, not by the high score.
void PlayfabManager::SendLeaderboardToughestPlayer(int score) {
    SendStatistic(kExperienceStatistic, score);
}

void PlayfabManager::OnLeaderboardUpdate() {
    Log("Successfull leaderboard sent");
}

void PlayfabManager::OnLeaderboardToughestPlayerUpdate() {
    Log("Successfull leaderboard ToughestPlayer sent");
}

void PlayfabManager::SendStatistic(const std::string& statistic, int value,
                                   const std::function<void()>& answered) {
    StatisticOutbox& outbox = StatisticOutbox::Run();
    if (!backend().IsLoggedIn()) {
        // Kept before the throw, so a caller that catches it loses no points; the next login sends
        // them. `answered` does not run in this case: the exception is the answer.
        outbox.Keep(statistic, value);
        throw NotLoggedInError();
    }
    // The points are in the store before anything goes out: a save that fails (a full disk)
    // sends nothing the store does not hold, and a caller's save that holds this one sends
    // once it is made.
    outbox.Keep(statistic, value);
    auto self = Self();
    // This may run after SendStatistic has returned, when no caller is left to catch a lost login.
    // The exception ends here and `answered` is told instead; the points stay in the outbox.
    preferences().AfterSave([self, statistic, answered] {
        try {
            SendWaiting(self, statistic, answered);
        } catch (const NotLoggedInError&) {
            if (answered) {
                answered();
            }
        }
    });
}

// Takes the manager as a weak pointer because the outbox outlives it: a batch sent from one scene
// can be settled and followed by the next one after that scene has gone.
void PlayfabManager::SendWaiting(const std::weak_ptr<PlayfabManager>& self,
                                 const std::string& statistic, std::function<void()> answered) {
    StatisticOutbox& outbox = StatisticOutbox::Run();
    // No batch has two meanings: one is already on the wire, and the caller waits as a follower,
    // or nothing is left to send, and the caller is answered at once.
    std::optional<StatisticOutbox::Batch> batch = outbox.NextToSend(statistic);
    if (!batch) {
        if (outbox.OnTheWire(statistic)) {
            // The points wait for the batch on the wire; they go in the next one.
            outbox.Follow(statistic, std::move(answered));
        } else if (answered) {
            answered();
        }
        return;
    }
    // The answer came: `answered` runs, and what was earned meanwhile goes next (unless the
    // service is not well: it goes at the next chance), its callers hearing of it then.
    const auto answer = [self, statistic, answered](bool sendNext) {
        // Taken before `answered` runs, so that a follower added from inside it is left for a
        // later round. Points earned while batch A is out show the path: their caller follows, A's
        // answer sends batch B, and B's answer runs that caller.
        std::vector<std::function<void()>> followers =
            StatisticOutbox::Run().TakeFollowers(statistic);
        if (answered) {
            answered();
        }
        const auto all = [followers] {
            for (const auto& follower : followers) {
                follower();
            }
        };
        // No further batch goes out now, so no later answer would reach the followers; they are
        // told here.
        if (!sendNext) {
            all();
            return;
        }
        try {
            SendWaiting(self, statistic, all);
        } catch (const NotLoggedInError&) {
            all();
        }
    };
    try {
        backend().UpdateStatistic(
            statistic, batch->value, batch->id,
            [self, statistic, batch = *batch, answer] {
                // The outbox hears of the result before `answer` runs, because `answer` asks it
                // for the next batch. The same order holds on failure.
                StatisticOutbox::Run().Sent(statistic, batch);
                if (auto m = self.lock()) {
                    if (statistic == kHighScoreStatistic) {
                        m->OnLeaderboardUpdate();
                    } else {
                        m->OnLeaderboardToughestPlayerUpdate();
                    }
                }
                answer(true);
            },
            [self, statistic, batch = *batch, answer](const BackendError& error) {
                StatisticOutbox::Run().Failed(statistic, batch, error);
                if (auto m = self.lock()) {
                    m->OnError(error);
                }
                // After a final refusal waiting would not help, so what was earned since goes out
                // now. Other errors leave it for the next chance.
                answer(error.kind == BackendError::Kind::final);
            });
    } catch (const NotLoggedInError&) {
        // Logged out meanwhile: the batch stays sealed for the next login.
        outbox.Failed(statistic, *batch, BackendError{});
        throw;
    }
}

void PlayfabManager::SendOutboxThenBoards() {
    // Holds the pages back while the loop runs. It is released even when not logged in or when
    // nothing waits, so the count comes out even.
    const std::function<void()> sendsMade = BoardsWaitFor();
    if (backend().IsLoggedIn()) {
        StatisticOutbox& outbox = StatisticOutbox::Run();
        for (const char* statistic : {kExperienceStatistic, kHighScoreStatistic}) {
            if (std::optional<int> value = outbox.Pending(statistic)) {
                Log("Sending what waited: " + std::string(statistic) + " " +
                    std::to_string(*value));
                std::function<void()> answered = BoardsWaitFor();
                if (std::string(statistic) == kHighScoreStatistic && textCurrentRank) {
                    // A high score that waited: its place shows once the board has it.
                    answered = [self = Self(), answered] {
                        // The pages are released first. The request for the rank is guarded
                        // because the session may have ended by the time this answer arrives.
                        answered();
                        if (auto m = self.lock()) {
                            GuardedStep([&m] { m->GetLeaderboardCurrentPosition(); });
                        }
                    };
                }
                SendWaiting(Self(), statistic, std::move(answered));
            }
        }
    }
    sendsMade();
}

// One more answer the first pages wait for; the returned call counts it as come.
std::function<void()> PlayfabManager::BoardsWaitFor() {
    // Each returned call must run exactly once. On a login with an unsent name and one waiting
    // statistic the count rises to 4: the login's hold, the name, the outbox's hold and the
    // statistic. The two holds are released as soon as the sends are made, leaving 2, and the
    // second answer brings it to 0 and asks for the pages.
    ++answersBeforeBoards_;
    auto self = Self();
    return [self] {
        if (auto m = self.lock()) {
            m->AnsweredBeforeBoards();
        }
    };
}

void PlayfabManager::AnsweredBeforeBoards() {
    if (--answersBeforeBoards_ > 0) {
        return;
    }
    try {
        GetLeaderboard();
        GetLeaderboardToughestPlayer();
    } catch (const NotLoggedInError&) {
        // The session ended meanwhile: the next login asks for them.
    }
}

void PlayfabManager::GetLeaderboard() {
    // The next request for more raises this to 1 and so asks for the second page.
    currentIndexLoadMore = 0;
    RequestFirstPage(kHighScoreStatistic);
}

void PlayfabManager::GetLeaderboardToughestPlayer() {
    currentIndexLoadMoreToughestPlayer = 0;
    // Read before the request goes out, so the number belongs to the moment of asking and not to
    // that of the answer.
    experienceSendsAtPageRequest_ = StatisticOutbox::Run().Started(kExperienceStatistic);
    RequestFirstPage(kExperienceStatistic);
}

void PlayfabManager::RequestFirstPage(const char* statistic) {
    auto self = Self();
    // Compared as text, since two equal names need not share one address. The result is captured
    // as a bool, so the callbacks do not depend on the pointer.
    const bool topScorers = std::string(statistic) == kHighScoreStatistic;
    backend().GetLeaderboard(
        statistic, 0, kPageSize,
        [self, topScorers](const std::vector<LeaderboardEntry>& entries) {
            if (auto m = self.lock()) {
                m->ShowNoNetwork(false);
                if (topScorers) {
                    m->OnLeaderboardGet(entries);
                } else {
                    m->OnLeaderboardToughestPlayerGet(entries);
                }
            }
        },
        [self](const BackendError& error) {
            if (auto m = self.lock()) {
                m->OnError(error);
                // The notice appears only for errors worth trying again; other refusals are just
                // logged.
                if (error.Retryable()) {
                    m->ShowNoNetwork(true, &error);
                }
            }
        });
}

void PlayfabManager::GetLeaderboardLoadMore(int) {
    RequestFurtherPage(kHighScoreStatistic, &PlayfabManager::currentIndexLoadMore,
                       &PlayfabManager::loadMoreInFlight_,
                       &PlayfabManager::OnLeaderboardGetLoadMore);
}

void PlayfabManager::GetLeaderboardToughestPlayerLoadMore(int) {
    RequestFurtherPage(kExperienceStatistic, &PlayfabManager::currentIndexLoadMoreToughestPlayer,
                       &PlayfabManager::loadMoreToughestPlayerInFlight_,
                       &PlayfabManager::OnLeaderboardToughestPlayerGetLoadMore);
}

// The pointers to members let both boards share this code while each keeps its own counter and
// flag. With the counter at 0 the first call raises it to 1 and asks from entry kPageSize, the
// next from twice that. A call made while a page is on its way does nothing, so no page is
// skipped.
void PlayfabManager::RequestFurtherPage(const char* statistic, int PlayfabManager::*counter,
                                        bool PlayfabManager::*inFlight, PageHandler handler) {
    if (this->*inFlight) {
        return;
    }
    const int raised = ++(this->*counter);
    auto self = Self();
    try {
        backend().GetLeaderboard(
            statistic, kPageSize * raised, kPageSize,
            [self, inFlight, handler](const std::vector<LeaderboardEntry>& entries) {
                if (auto m = self.lock()) {
                    (*m).*inFlight = false;
                    ((*m).*handler)(entries);
                }
            },
            [self, counter, inFlight, raised](const BackendError& error) {
                // If GetLeaderboard set the counter back to 0 while this page was on its way, it
                // no longer equals `raised` and must stay at 0.
                if (auto m = self.lock()) {
                    (*m).*inFlight = false;
                    // Asked again, the same page comes next.
                    if ((*m).*counter == raised) {
                        (*m).*counter = raised - 1;
                    }
                    m->OnError(error);
                }
            });
    } catch (const NotLoggedInError&) {
        // The request did not go out, so no callback will lower the counter; it is undone here
        // before the caller hears of it.
        this->*counter = raised - 1;
        throw;
    }
    this->*inFlight = true;
}

// Errors are only passed to OnError: unlike a first page, a failure here does not bring up the
// notice.
void PlayfabManager::RequestAroundPlayer(const char* statistic, int count, PageHandler handler) {
    auto self = Self();
    backend().GetLeaderboardAroundPlayer(
        statistic, count,
        [self, handler](const std::vector<LeaderboardEntry>& entries) {
            if (auto m = self.lock()) {
                ((*m).*handler)(entries);
            }
        },
        [self](const BackendError& error) {
            if (auto m = self.lock()) {
                m->OnError(error);
            }
        });
}

void PlayfabManager::GetLeaderboardAroundPlayer() {
    RequestAroundPlayer(kHighScoreStatistic, kAroundPlayerSize,
                        &PlayfabManager::OnLeaderboardAroundPlayerGet);
}

void PlayfabManager::GetLeaderboardCurrentPosition() {
    // A count of 1 asks for the player's own place alone.
    RequestAroundPlayer(kHighScoreStatistic, 1, &PlayfabManager::OnLeaderboardCurrentPositionGet);
}

void PlayfabManager::GetLeaderboardToughestPlayerAroundPlayer() {
    RequestAroundPlayer(kExperienceStatistic, kAroundPlayerSize,
                        &PlayfabManager::OnLeaderboardToughestPlayerAroundPlayerGet);
}

}  // namespace zalvoria
