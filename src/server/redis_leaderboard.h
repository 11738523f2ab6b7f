#pragma once

#include <memory>
#include <string>

#include "server/leaderboard.h"
#include "server/leaderboard_service.h"
#include "server/redis_client.h"

namespace zalvoria {

// The calls allowed per player and per client address in each window, counted in Redis.
struct RedisCallLimits {
    uint32_t player = 0;
    uint32_t address = 0;
    std::chrono::seconds window{60};
};

// The game's calls over a Redis shared by any number of zalvoria-server processes, so a
// district can run several behind one load balancer. Nothing is kept in the process: every
// call reads and changes Redis in one script, which Redis runs whole and alone, and which also
// checks the caller's ticket and counts the call against the address's and the player's rate
// limits: one round trip a call. On a serving thread the script goes out through that loop's
// RedisPipe (RedisPipe::Current), with the other calls of the same turn; elsewhere through a
// connection of the pool, waiting for it.
//
// Under "zalvoria:{TitleId}:": `customs` (hash: keyed hash of a custom id -> player id),
// `player:{id}` (hash: created, last login, name key, ticket count), `shown` (hash: player id ->
// display name), `names` (hash: name key -> player id), `looks` (hash: look-alike key -> player
// id; `looks-made` once every name has one), `ticket:{hash}` (player id and expiry,
// with a Redis TTL), `tickets:{id}` (sorted set of the player's ticket hashes, oldest first),
// `reached` (the server-wide counter of changes), `board:{statistic}` (sorted set) and
// `at:{statistic}` (hash: player id -> the player's member of the board; `~top` while the
// board may keep top rows in `top:{statistic}`), `updates:{id}` (list: the player's last applied
// update ids, newest first, up to a quarter more than the window), `calls:player:{id}`,
// `calls:address:{address}` and `accounts:{address}` (the rate limits' buckets), `secret`.
//
// A board member is "{reached:16 hex}:{player id}" with the score -value: Redis orders a
// sorted set by score, then by member bytes, so ascending order is higher values first, then
// whoever reached the value first, then the lower player id, and ZRANK is the position.
class RedisLeaderboard : public Leaderboard {
public:
    // Reads (or makes, once for all servers) the hashing secret; throws StoreError when Redis
    // cannot be reached.
    RedisLeaderboard(RedisPool& pool, ServiceOptions options, RedisCallLimits limits);

    bool TakesWholeCalls() const override { return true; }
    CallResult Whole(const WholeCall& call) override;

    // A ticket's player, read on its own (the classroom's calls need it), waiting for Redis.
    uint64_t Authenticate(const std::string& ticket) override;
    // The game's calls one at a time are not how this store is called (see TakesWholeCalls);
    // each throws std::logic_error.
    CallResult LoginWithCustomID(const nlohmann::json& request,
                                 const std::string& address) override;
    CallResult UpdateUserTitleDisplayName(uint64_t player, const nlohmann::json& request) override;
    CallResult UpdatePlayerStatistics(uint64_t player, const std::vector<StatisticUpdate>& updates,
                                      std::string_view updateId) override;
    CallResult GetLeaderboard(uint64_t player, const nlohmann::json& request) override;
    CallResult GetLeaderboardAroundPlayer(uint64_t player, const nlohmann::json& request) override;
    bool CallsWaitOnTheNetwork() const override { return false; }

    // The key prefix of `titleId`'s data.
    static std::string Prefix(const std::string& titleId);

private:
    // Turns a script's reply into the answer's data, or throws the ApiError to answer with.
    using Decode = std::function<std::string(const RedisReply&)>;

    int64_t Now() const;
    Aggregation AggregationOf(const std::string& statistic) const;
    // Gives the names kept without a look-alike key theirs.
    void FillLooks(RedisClient& redis);
    // The arguments every call's script starts with: the prefix, the time, and what the
    // caller's checks need (see kCallerChecks).
    std::vector<std::string> CallerArguments(const WholeCall& call) const;
    // Runs `script` and gives `later` what `decode` makes of its reply.
    void Send(const RedisScript& script, std::vector<std::string> arguments, Decode decode,
              const std::shared_ptr<LaterAnswer>& later);
    // A login, with another new player id when the one tried is taken (`attempt` of them).
    void SendLogin(const WholeCall& call, int attempt, const std::shared_ptr<LaterAnswer>& later);
    // The answer of a board script's reply: {'ok', first position, rows...}.
    std::string Rows(const RedisReply& reply, bool showDisplayName) const;

    RedisPool& pool_;
    ServiceOptions options_;
    RedisCallLimits limits_;
    std::string prefix_;
    std::string secret_;
};

}  // namespace zalvoria
