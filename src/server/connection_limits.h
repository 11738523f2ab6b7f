#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zalvoria {

// Caps the connections open at once: overall, and from any one address, so that a few
// machines cannot hold every socket of the server. Checked as a connection is accepted,
// before a byte of it is read. Thread-safe.
class ConnectionLimits {
public:
    enum class Verdict { Open, TooManyOverall, TooManyFromAddress };

    // 0 lifts a cap.
    ConnectionLimits(size_t overall, size_t perAddress);

    // Counts the connection in when it fits. An `unlimited` address (the trusted proxy, which
    // speaks for many clients) counts only towards the overall cap.
    Verdict TryOpen(const std::string& address, bool unlimited);
    // Counts out a connection that TryOpen let in. True when, after a peak of at least
    // kFloodPeak connections, those open have just fallen to half of it (or of where it last
    // said so), or to half of kFloodPeak, which ends the flood: the moments to give the memory
    // of the connections gone back to the system.
    bool Close(const std::string& address, bool unlimited);
    static constexpr size_t kFloodPeak = 128;

    size_t Open() const;

private:
    size_t overall_;
    size_t perAddress_;
    mutable std::mutex mutex_;
    size_t open_ = 0;
    size_t peak_ = 0;
    std::unordered_map<std::string, size_t> byAddress_;
};

}  // namespace zalvoria
