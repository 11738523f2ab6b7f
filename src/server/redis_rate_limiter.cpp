/*
 * Counts calls against a token bucket kept in Redis. Take sends the key, limits and caller's time
 * to the script, which adds the tokens earned since the stored time and then takes one, all in a
 * single run, so two servers cannot spend the same token. A time behind the stored one adds
 * nothing.
 */
#include "server/redis_rate_limiter.h"

#include <algorithm>
#include <cstdio>

namespace zalvoria {
namespace {

// ARGV: key, limit, seconds per token, now (seconds), seconds to keep the bucket.
const RedisScript kTake(R"lua(
local bucket = redis.call('HMGET', ARGV[1], 'tokens', 'at')
local limit = tonumber(ARGV[2])
local per = tonumber(ARGV[3])
local now = tonumber(ARGV[4])
local tokens = tonumber(bucket[1]) or limit
local at = tonumber(bucket[2]) or now
if now > at then
  tokens = math.min(limit, tokens + (now - at) / per)
  at = now
end
local wait = 0
if tokens >= 1 then
  tokens = tokens - 1
else
  wait = math.max(1, math.ceil((1 - tokens) * per))
end
redis.call('HSET', ARGV[1], 'tokens', string.format('%.17g', tokens), 'at', string.format('%.17g', at))
redis.call('EXPIRE', ARGV[1], ARGV[5])
return wait
)lua");

std::string Decimal(double number) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", number);
    return text;
}

}  // namespace

// A limit of 30 per 60 seconds earns a token every 2 seconds; a zero limit skips the division.
RedisRateLimiter::RedisRateLimiter(RedisPool& pool, std::string prefix, uint32_t limit,
                                   std::chrono::seconds window)
    : pool_(pool),
      prefix_(std::move(prefix)),
      limit_(limit),
      secondsPerToken_(limit == 0 ? 0.0 : std::max<double>(1.0, double(window.count())) / limit),
      window_(window) {}

// Returns 0 when the call may go ahead, otherwise the whole seconds until a token is there: with
// 0.25 tokens left at 2 seconds each, 1.5 rounds up to 2.
int RedisRateLimiter::Take(const std::string& key, TimePoint now) {
    if (limit_ == 0) {
        return 0;
    }
    double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
    RedisPool::Lease redis = pool_.Borrow();
    // An idle bucket is full again after one window, and a missing one starts full, so expiry
    // after two loses nothing.
    RedisReply wait = redis->Run(
        kTake, {prefix_ + key, std::to_string(limit_), Decimal(secondsPerToken_), Decimal(seconds),
                std::to_string(std::max<long long>(60, 2 * window_.count()))});
    return static_cast<int>(wait.Integer());
}

}  // namespace zalvoria
