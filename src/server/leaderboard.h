#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "server/call_requests.h"
#include "server/commit_wait.h"

namespace zalvoria {

// What a call gives back: the answer's `data` object as JSON text, and the writes it is waiting
// for when the answer may go out only once they are durable (null when there are none).
struct CallResult {
    std::string data;
    std::shared_ptr<CommitWait> commit;
};

// The game's calls over one store of players, names, tickets and boards: from a parsed request
// body to the answer's `data`. Failures are thrown as ApiError; anything else thrown is a
// fault of the server. Every call is thread-safe.
class Leaderboard {
public:
    virtual ~Leaderboard() = default;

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
