#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "server/rate_limiter.h"
#include "server/redis_client.h"

namespace zalvoria {

// RateLimiter's bucket of `limit` calls per `window`, kept in Redis so that every server
// sharing it counts the same calls: one hash per key under `prefix`, changed by one script,
// forgotten by Redis a while after its last call. Time still comes from the caller.
class RedisRateLimiter : public CallCounter {
public:
    RedisRateLimiter(RedisPool& pool, std::string prefix, uint32_t limit,
                     std::chrono::seconds window);

    int Take(const std::string& key, TimePoint now) override;

private:
    RedisPool& pool_;
    std::string prefix_;
    uint32_t limit_;
    double secondsPerToken_;
    std::chrono::seconds window_;
};

}  // namespace zalvoria
