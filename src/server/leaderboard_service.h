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
#include "server/commit_queue.h"
#include "server/store.h"
#include "server/tickets.h"

namespace zalvoria {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

struct ServiceOptions {
    // The title this server stands for; logins naming another are refused.
    std::string titleId = "ZALV1";
    // How each statistic combines updates. "CompetitionHighScore" keeps the highest and
    // "ExperienceTotalScore" the sum unless set here; any other statistic keeps the last value.
    std::map<std::string, Aggregation> aggregations;
    // Where time comes from (tickets expire by it); the system clock when empty.
    WallClock clock;
};

// The game's calls, from a parsed request body to the answer's `data`, over the state kept in
// memory (players, names, tickets, one Board per statistic) and made durable in the Store.
//
// Every call is thread-safe. Reads share a lock and never touch the database. A write changes
// the memory state under the exclusive lock, queues its database writes in the same order, and
// returns only once they are committed; if the commit fails the call throws
// InternalServerError and the state is reloaded from the database. Failures are thrown as
// ApiError; anything else thrown is a fault of the server.
class LeaderboardService {
public:
    LeaderboardService(Store& store, ServiceOptions options);
    ~LeaderboardService();

    // The player holding `ticket`; throws NotAuthenticated for none, unknown or expired.
    uint64_t Authenticate(const std::string& ticket);

    nlohmann::json LoginWithCustomID(const nlohmann::json& request);
    nlohmann::json UpdateUserTitleDisplayName(uint64_t player, const nlohmann::json& request);
    nlohmann::json UpdatePlayerStatistics(uint64_t player, const nlohmann::json& request);
    nlohmann::json GetLeaderboard(uint64_t player, const nlohmann::json& request);
    nlohmann::json GetLeaderboardAroundPlayer(uint64_t player, const nlohmann::json& request);

    // Player ids on the wire: 16 upper-case hexadecimal digits.
    static std::string PlayFabIdText(uint64_t player);
    static std::optional<uint64_t> ParsePlayFabId(const std::string& text);

private:
    struct Player {
        std::optional<std::string> displayName;
        std::string nameKey;
        int64_t lastLogin = 0;
    };

    int64_t Now() const;
    // Rebuilds every in-memory structure from the database. Caller holds the exclusive lock.
    void Reload();
    void OnCommitFailed();
    // Waits for the commit of writes queued under the lock; throws InternalServerError when
    // it failed.
    static void AwaitCommit(std::future<bool> committed);
    Board& BoardFor(const std::string& statistic);
    nlohmann::json Profile(uint64_t player, bool showDisplayName) const;
    nlohmann::json Rows(const std::vector<BoardRow>& rows, bool showDisplayName) const;

    Store& store_;
    ServiceOptions options_;
    std::string secret_;

    mutable std::shared_mutex mutex_;
    std::unordered_map<uint64_t, Player> players_;
    std::unordered_map<std::string, uint64_t> byCustomId_;
    std::unordered_map<std::string, uint64_t> byNameKey_;
    std::unordered_map<std::string, Board> boards_;
    TicketBook tickets_;
    // The next value of the server-wide "reached" counter that orders ties.
    uint64_t nextReached_ = 1;
    uint64_t loginsSincePurge_ = 0;

    // Last, so it is stopped (and its queue committed) before the state above goes away.
    std::unique_ptr<CommitQueue> commits_;
};

}  // namespace zalvoria
