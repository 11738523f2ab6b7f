/*
 * Counts open connections overall and per address under one mutex, so check and increment are one
 * step; each Open verdict needs one Close with the same arguments.
 */
#include "server/connection_limits.h"

namespace zalvoria {

ConnectionLimits::ConnectionLimits(size_t overall, size_t perAddress)
    : overall_(overall), perAddress_(perAddress) {}

ConnectionLimits::Verdict ConnectionLimits::TryOpen(const std::string& address, bool unlimited) {
    std::lock_guard lock(mutex_);
    if (overall_ != 0 && open_ >= overall_) {
        return Verdict::TooManyOverall;
    }
    if (!unlimited) {
        size_t& fromAddress = byAddress_[address];
        // A refusal leaves no zero entry behind: with a cap of 2, a new address starts at 0 and
        // passes.
        if (perAddress_ != 0 && fromAddress >= perAddress_) {
            return Verdict::TooManyFromAddress;
        }
        ++fromAddress;
    }
    ++open_;
    return Verdict::Open;
}

void ConnectionLimits::Close(const std::string& address, bool unlimited) {
    std::lock_guard lock(mutex_);
    --open_;
    if (unlimited) {
        return;
    }
    auto found = byAddress_.find(address);
    // Dropping the entry at zero keeps the map to addresses with open connections.
    if (found != byAddress_.end() && --found->second == 0) {
        byAddress_.erase(found);
    }
}

size_t ConnectionLimits::Open() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace zalvoria
