#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zalvoria {

// Counts calls per key against a rate: Take() is 0 when the call may go ahead (and it is
// counted), otherwise the whole seconds, at least 1, until the key may call again.
class CallCounter {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~CallCounter() = default;
    virtual int Take(const std::string& key, TimePoint now) = 0;
};

// Allows each key (a player id, an address) `limit` calls per `window`, as a bucket of `limit`
// tokens that refills evenly over the window: a burst of `limit` calls passes, after that one
// call per window / limit. A limit of 0 lets everything through. Thread-safe.
//
// Time comes from the caller, so tests step it without waiting. Buckets that have refilled
// are dropped once many keys are tracked, so a stream of new addresses cannot grow it forever.
class RateLimiter : public CallCounter {
public:
    RateLimiter(uint32_t limit, std::chrono::seconds window);

    // 0 when the call may go ahead (and it is counted); otherwise the whole seconds, at least
    // 1, until the key has a token again.
    int Take(const std::string& key, TimePoint now) override;

private:
    struct Bucket {
        double tokens = 0;
        TimePoint refilled;
    };

    void Refill(Bucket& bucket, TimePoint now) const;
    void DropFullBuckets(TimePoint now);

    uint32_t limit_;
    // Seconds for one token to come back.
    double secondsPerToken_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    size_t pruneAt_;
};

}  // namespace zalvoria
