/*
 * Counts open connections, in total and per address, under one mutex, and keeps a peak that Close
 * lowers in steps as a flood drains. Each TryOpen that returned Open needs one Close with the same
 * address and flag, or the counts drift.
 */
#include "server/connection_limits.h"

#include <algorithm>

namespace zalvoria {

ConnectionLimits::ConnectionLimits(size_t overall, size_t perAddress)
    : overall_(overall), perAddress_(perAddress) {}

ConnectionLimits::Verdict ConnectionLimits::TryOpen(const std::string& address, bool unlimited) {
    std::lock_guard lock(mutex_);
    if (overall_ != 0 && open_ >= overall_) {
        return Verdict::TooManyOverall;
    }
    if (!unlimited) {
        // Creates a zero entry for a new address; a refusal needs a count of at least 1, so none
        // is left at zero.
        size_t& fromAddress = byAddress_[address];
        if (perAddress_ != 0 && fromAddress >= perAddress_) {
            return Verdict::TooManyFromAddress;
        }
        ++fromAddress;
    }
    ++open_;
    peak_ = std::max(peak_, open_);
    return Verdict::Open;
}

bool ConnectionLimits::Close(const std::string& address, bool unlimited) {
    std::lock_guard lock(mutex_);
    --open_;
    if (!unlimited) {
        auto found = byAddress_.find(address);
        if (found != byAddress_.end() && --found->second == 0) {
            byAddress_.erase(found);
        }
    }
    if (peak_ < kFloodPeak) {
        return false;
    }
    // Each halving of the flood, and the end of it (when the connections left are what
    // ordinary traffic holds).
    if (open_ <= kFloodPeak / 2) {
        peak_ = open_;
        return true;
    }
    if (open_ <= peak_ / 2) {
        // Kept at 128 or more so the step at 64 is still reported: draining from 1000, Close
        // returns true at 500, 250, 125 and 64.
        peak_ = std::max(open_, kFloodPeak);
        return true;
    }
    return false;
}

size_t ConnectionLimits::Open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace zalvoria
