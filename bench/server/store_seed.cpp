// Seeds the stores compare-stores.sh measures with the same players (bench_players.h), each
// straight through its own bulk path rather than call by call:
//
//   store_seed --sqlite FILE N          the SQLite store, in one transaction
//   store_seed --zalvoria-redis URL N   zalvoria-server's layout in Redis (see RedisLeaderboard)
//   store_seed --redis URL N            a plain board "board" and a hash of names "names"
//   store_seed --free-port              prints a free loopback port

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench_players.h"
#include "server/call_requests.h"
#include "server/redis_client.h"
#include "server/redis_leaderboard.h"
#include "test_server.h"

namespace zalvoria {
namespace {

using bench::kHighScore;

// Runs `script` over `players` in slices, so no one call carries all of them.
void SeedInSlices(
    int count, RedisClient& redis, const RedisScript& script, const std::vector<std::string>& head,
    const std::function<std::vector<std::string>(const bench::BenchPlayer&)>& fields) {
    std::vector<bench::BenchPlayer> players = bench::BenchPlayers(count);
    for (size_t first = 0; first < players.size(); first += 1000) {
        std::vector<std::string> arguments = head;
        for (size_t i = first; i < std::min(players.size(), first + 1000); ++i) {
            std::vector<std::string> more = fields(players[i]);
            arguments.insert(arguments.end(), more.begin(), more.end());
        }
        redis.Run(script, arguments);
    }
}

// The players in a zalvoria-server's Redis layout (see RedisLeaderboard).
void SeedZalvoriaRedis(const std::string& url, int count) {
    RedisPool pool(*ParseRedisUrl(url));
    RedisLeaderboard leaderboard(pool, ServiceOptions{}, RedisCallLimits{});
    RedisClient redis(*ParseRedisUrl(url));
    std::string prefix = RedisLeaderboard::Prefix("ZALV1");
    std::string secret(redis.Command({"GET", prefix + "secret"}).Text());
    const RedisScript seed(R"lua(
local p = ARGV[1]
for i = 3, #ARGV, 6 do
  local id = ARGV[i]
  redis.call('HSET', p .. 'customs', ARGV[i + 1], id)
  redis.call('HSET', p .. 'player:' .. id, 'created', '1700000000', 'last', '1700000000',
    'key', ARGV[i + 3], 'look', ARGV[i + 5])
  redis.call('HSET', p .. 'shown', id, ARGV[i + 2])
  redis.call('HSET', p .. 'names', ARGV[i + 3], id)
  redis.call('HSETNX', p .. 'looks', ARGV[i + 5], id)
  local member = string.format('%016x', redis.call('INCR', p .. 'reached')) .. ':' .. id
  redis.call('ZADD', p .. 'board:' .. ARGV[2], -tonumber(ARGV[i + 4]), member)
  redis.call('HSET', p .. 'at:' .. ARGV[2], id, member)
end
)lua");
    SeedInSlices(count, redis, seed, {prefix, kHighScore}, [&](const bench::BenchPlayer& player) {
        return std::vector<std::string>{
            PlayFabIdText(player.id), KeyedHash(secret, player.customId), player.name,
            NameKey(player.name),     std::to_string(player.score),       LookKey(player.name)};
    });
    redis.Command({"SET", prefix + "looks-made", "1"});
}

// The players as a plain board and a hash of names, for Redis driven on its own.
void SeedRedis(const std::string& url, int count) {
    RedisClient redis(*ParseRedisUrl(url));
    const RedisScript seed(R"lua(
for i = 1, #ARGV, 3 do
  redis.call('ZADD', 'board', ARGV[i + 2], ARGV[i])
  redis.call('HSET', 'names', ARGV[i], ARGV[i + 1])
end
)lua");
    SeedInSlices(count, redis, seed, {}, [](const bench::BenchPlayer& player) {
        return std::vector<std::string>{PlayFabIdText(player.id), player.name,
                                        std::to_string(player.score)};
    });
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    using namespace zalvoria;
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        if (arguments.size() == 1 && arguments[0] == "--free-port") {
            std::printf("%d\n", zalvoria::testing::FreePort());
            return 0;
        }
        if (arguments.size() == 3) {
            int count = std::max(1, std::atoi(arguments[2].c_str()));
            if (arguments[0] == "--sqlite") {
                bench::SeedDatabase(arguments[1], count);
                return 0;
            }
            if (arguments[0] == "--zalvoria-redis") {
                SeedZalvoriaRedis(arguments[1], count);
                return 0;
            }
            if (arguments[0] == "--redis") {
                SeedRedis(arguments[1], count);
                return 0;
            }
        }
        std::fprintf(stderr,
                     "usage: store_seed --sqlite FILE N | --zalvoria-redis URL N | "
                     "--redis URL N | --free-port\n");
        return 2;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "store_seed: %s\n", failure.what());
        return 1;
    }
}
