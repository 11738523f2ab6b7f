#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "server/aggregation.h"
#include "server/board.h"
#include "server/call_answers.h"
#include "server/commit_queue.h"
#include "server/leaderboard.h"
#include "server/player_table.h"
#include "server/rate_limiter.h"
#include "server/store.h"
#include "server/tickets.h"
#include "server/update_ids.h"

namespace zalvoria {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

struct ServiceOptions {
    // The title this server stands for; logins naming another are refused.
    std::string titleId = "ZALV1";
    // The statistics kept, each with how it combines updates: the game's two
    // ("CompetitionHighScore" keeps the highest, "ExperienceTotalScore" the sum, unless set
    // here) and those set here. Calls naming any other statistic are refused.
    std::map<std::string, Aggregation> aggregations;
    // Where time comes from (tickets expire by it); the system clock when empty.
    WallClock clock;
    // New accounts allowed per client address in each window; 0 lifts the limit.
    uint32_t accountLimit = 60;
    std::chrono::seconds accountWindow{60};
    // Session tickets one player holds at most; a login beyond lets the oldest go.
    size_t ticketsPerPlayer = 5;
};

// The game's calls over the state kept in memory (players, names, tickets, one Board per
// statistic) and made durable in the SQLite Store. The players and boards are held compactly
// (PlayerTable, Board), so a million players take a couple of hundred bytes each; the names'
// uniqueness and look-alike keys are held only as hashes in slot indexes, each candidate
// checked against the key of the name it holds.
//
// Reads share a lock and never touch the database. A write changes the memory state under the
// exclusive lock and queues its database writes in the same order; its answer waits on their
// commit. If the commit fails the answer becomes InternalServerError and the state is
// reloaded from the database.
class LeaderboardService : public Leaderboard {
public:
    LeaderboardService(Store& store, ServiceOptions options);
    ~LeaderboardService() override;

    uint64_t Authenticate(const std::string& ticket) override;
    CallResult LoginWithCustomID(const nlohmann::json& request,
                                 const std::string& address) override;
    CallResult UpdateUserTitleDisplayName(uint64_t player, const nlohmann::json& request) override;
    CallResult UpdatePlayerStatistics(uint64_t player, const std::vector<StatisticUpdate>& updates,
                                      std::string_view updateId) override;
    CallResult GetLeaderboard(uint64_t player, const nlohmann::json& request) override;
    CallResult GetLeaderboardAroundPlayer(uint64_t player, const nlohmann::json& request) override;
    bool CallsWaitOnTheNetwork() const override { return false; }

private:
    int64_t Now() const;
    // Rebuilds every in-memory structure from the database, in one pass over each table.
    // Caller holds the exclusive lock.
    void Reload();
    void OnCommitFailed();
    Board& BoardFor(const std::string& statistic);
    // The rows with their players' names. Caller holds a lock.
    std::vector<NamedRow> Named(const std::vector<BoardRow>& rows) const;
    // The player holding the name key `key` / the look-alike key `look`; kNone for nobody.
    PlayerTable::Slot NameKeyHolder(const std::string& key) const;
    PlayerTable::Slot LookKeyHolder(const std::string& look) const;

    Store& store_;
    ServiceOptions options_;
    std::string secret_;

    mutable std::shared_mutex mutex_;
    PlayerTable players_;
    // Slots by TextHash of their name's NameKey, and of its LookKey (a look-alike key shared by
    // names stored before look-alikes were refused is held by the first that still has it).
    SlotIndex byNameKey_;
    SlotIndex byLookKey_;
    std::unordered_map<std::string, Board> boards_;
    std::unordered_map<uint64_t, UpdateIdWindow> updateIds_;
    TicketBook tickets_;
    RateLimiter newAccounts_;
    // The next value of the server-wide "reached" counter that orders ties.
    uint64_t nextReached_ = 1;
    uint64_t loginsSincePurge_ = 0;

    // Last, so it is stopped (and its queue committed) before the state above goes away.
    std::unique_ptr<CommitQueue> commits_;
};

}  // namespace zalvoria
