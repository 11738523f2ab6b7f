/*
 * Keeps a token bucket per key and refills it from the time passed whenever the key calls or
 * buckets are pruned, so no timer is needed.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace zalvoria {
namespace {

constexpr size_t kBucketsBeforePruning = 4096;

}  // namespace

// A limit of 30 per 60 seconds gives 2 seconds per token; windows under a second count as one.
RateLimiter::RateLimiter(uint32_t limit, std::chrono::seconds window)
    : limit_(limit),
      secondsPerToken_(limit == 0 ? 0.0 : std::max<double>(1.0, double(window.count())) / limit),
      pruneAt_(kBucketsBeforePruning) {}

void RateLimiter::Refill(Bucket& bucket, TimePoint now) const {
    double elapsed = std::chrono::duration<double>(now - bucket.refilled).count();
    // A clock set back gives nothing and takes nothing.
    if (elapsed > 0) {
        bucket.tokens = std::min<double>(limit_, bucket.tokens + elapsed / secondsPerToken_);
        bucket.refilled = now;
    }
}

void RateLimiter::DropFullBuckets(TimePoint now) {
    // A full bucket equals the new one its key would get, so dropping it changes no answer.
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        it = it->second.tokens >= limit_ ? buckets_.erase(it) : std::next(it);
    }
    // Doubling the survivors keeps Take from scanning the map on each call.
    pruneAt_ = std::max(kBucketsBeforePruning, buckets_.size() * 2);
}

int RateLimiter::Take(const std::string& key, TimePoint now) {
    if (limit_ == 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= pruneAt_) {
        DropFullBuckets(now);
    }
    auto [slot, inserted] = buckets_.try_emplace(key, Bucket{double(limit_), now});
    Bucket& bucket = slot->second;
    if (!inserted) {
        Refill(bucket, now);
    }
    if (bucket.tokens >= 1.0) {
        bucket.tokens -= 1.0;
        return 0;
    }
    double wait = (1.0 - bucket.tokens) * secondsPerToken_;
    // With 0.25 tokens at 2 seconds each, the wait of 1.5 is answered as 2.
    return std::max(1, static_cast<int>(std::ceil(wait)));
}

}  // namespace zalvoria
