#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "server/call_requests.h"
#include "server/commit_wait.h"
#include "server/envelope.h"
#include "server/later_answer.h"

namespace zalvoria {

// What a call gives back: the answer's `data` object as JSON text, and the writes it is waiting
// for when the answer may go out only once they are durable (null when there are none).
struct CallResult {
    CallResult(std::string text = {}, std::shared_ptr<CommitWait> wait = nullptr,
               std::shared_ptr<LaterAnswer> given = nullptr)
        : data(std::move(text)), commit(std::move(wait)), later(std::move(given)) {}

    std::string data;
    std::shared_ptr<CommitWait> commit;
    // Set when the store gives the answer later, in place of `data`.
    std::shared_ptr<LaterAnswer> later;
};

enum class CallKind { Login, Rename, UpdateStatistics, Page, AroundPlayer };

// A call as a store that checks its callers itself takes it (Leaderboard::TakesWholeCalls): the
// store counts it against the address's rate limit, then (for every call but the login) checks
// the ticket and counts it against the player's, and makes the call, all in one step.
struct WholeCall {
    CallKind kind = CallKind::Login;
    // The client's address, for its rate limits.
    std::string address;
    // X-Authorization as sent; empty when there was none.
    std::string ticket;
    // The request's body; an update's statistics are in `updates` instead.
    nlohmann::json body;
    std::vector<StatisticUpdate> updates;
    std::string updateId;
    // Set when the server refused the call on reading it: answered so once the checks that
    // come before the refusal pass, only the address's limit or (`refusalAfterTicket`) also the
    // ticket and the player's limit.
    std::optional<ApiError> refusal;
    bool refusalAfterTicket = false;
};

// The game's calls over one store of players, names, tickets and boards: from a parsed request
// body to the answer's `data`. Failures are thrown as ApiError; anything else thrown is a
// fault of the server. Every call is thread-safe.
class Leaderboard {
public:
    virtual ~Leaderboard() = default;

    // True when the store takes calls whole, checking their callers in the same step (Whole),
    // in place of Authenticate, the rate limits and the calls one at a time.
    virtual bool TakesWholeCalls() const { return false; }
    virtual CallResult Whole(const WholeCall&) { throw UnknownCall(); }

    // The player holding `ticket`; throws NotAuthenticated for none, unknown or expired.
    virtual uint64_t Authenticate(const std::string& ticket) = 0;

    // `address` is the client's, for the limit on new accounts.
    virtual CallResult LoginWithCustomID(const nlohmann::json& request,
                                         const std::string& address) = 0;
    virtual CallResult UpdateUserTitleDisplayName(uint64_t player,
                                                  const nlohmann::json& request) = 0;
    // The updates as read from the request (ReadStatisticUpdates, or its plain-form reader).
    // `updateId`, unless empty, is the update's id (checked by UpdateIdProblem): an update whose
    // id the player's window holds is answered as done and not applied again; any other is
    // applied and its id remembered in the same write.
    virtual CallResult UpdatePlayerStatistics(uint64_t player,
                                              const std::vector<StatisticUpdate>& updates,
                                              std::string_view updateId) = 0;
    virtual CallResult GetLeaderboard(uint64_t player, const nlohmann::json& request) = 0;
    virtual CallResult GetLeaderboardAroundPlayer(uint64_t player,
                                                  const nlohmann::json& request) = 0;

    // True when calls wait on a store across the network, so they must not run on the
    // threads that serve connections.
    virtual bool CallsWaitOnTheNetwork() const = 0;
};

}  // namespace zalvoria
