#pragma once

#include <memory>
#include <string>

#include "server/leaderboard.h"
#include "server/leaderboard_service.h"
#include "server/redis_client.h"
#include "server/redis_rate_limiter.h"

namespace zalvoria {

// The game's calls over a Redis shared by any number of zalvoria-server processes, so a
// district can run several behind one load balancer. Nothing is kept in the process: every
// call reads and changes Redis, each change in one script, which Redis runs whole and alone.
//
// Under "zalvoria:{TitleId}:": `customs` (hash: keyed hash of a custom id -> player id),
// `player:{id}` (hash: created, last login, name key, ticket count), `shown` (hash: player id ->
// display name), `names` (hash: name key -> player id), `looks` (hash: look-alike key -> player
// id; `looks-made` once every name has one), `ticket:{hash}` (player id and expiry,
// with a Redis TTL), `tickets:{id}` (sorted set of the player's ticket hashes, oldest first),
// `reached` (the server-wide counter of changes), `board:{statistic}` (sorted set) and
// `at:{statistic}` (hash: player id -> the player's member of the board), `updates:{id}` (list:
// the player's last applied update ids, newest first), `secret`.
//
// A board member is "{reached:16 hex}:{player id}" with the score -value: Redis orders a
// sorted set by score, then by member bytes, so ascending order is higher values first, then
// whoever reached the value first, then the lower player id, and ZRANK is the position.
class RedisLeaderboard : public Leaderboard {
public:
    // Reads (or makes, once for all servers) the hashing secret; throws StoreError when Redis
    // cannot be reached.
    RedisLeaderboard(RedisPool& pool, ServiceOptions options);

    uint64_t Authenticate(const std::string& ticket) override;
    CallResult LoginWithCustomID(const nlohmann::json& request,
                                 const std::string& address) override;
    CallResult UpdateUserTitleDisplayName(uint64_t player, const nlohmann::json& request) override;
    CallResult UpdatePlayerStatistics(uint64_t player, const std::vector<StatisticUpdate>& updates,
                                      std::string_view updateId) override;
    CallResult GetLeaderboard(uint64_t player, const nlohmann::json& request) override;
    CallResult GetLeaderboardAroundPlayer(uint64_t player, const nlohmann::json& request) override;
    bool CallsWaitOnTheNetwork() const override { return true; }

    // The key prefix of `titleId`'s data.
    static std::string Prefix(const std::string& titleId);

private:
    int64_t Now() const;
    Aggregation AggregationOf(const std::string& statistic) const;
    // Gives the names kept without a look-alike key theirs.
    void FillLooks(RedisClient& redis);
    // The answer of a board script's reply: {'ok', first position, rows...}.
    CallResult Rows(const RedisReply& reply, bool showDisplayName) const;

    RedisPool& pool_;
    ServiceOptions options_;
    std::string prefix_;
    std::string secret_;
    RedisRateLimiter newAccounts_;
};

}  // namespace zalvoria
