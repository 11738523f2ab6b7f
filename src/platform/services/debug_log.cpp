#include "platform/services/debug_log.h"

namespace zalvoria {

void DebugLog::Log(std::string line) {
    if (lines_.size() >= 2 * kKept) {
        // The older half goes at once, so each line costs its move once on average.
        lines_.erase(lines_.begin(), lines_.end() - long(kKept));
    }
    lines_.push_back(std::move(line));
    if (listener_) {
        listener_(lines_.back());
    }
}

bool DebugLog::Contains(std::string_view text) const {
    for (const auto& l : lines_) {
        if (l.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

DebugLog& debugLog() {
    static DebugLog log;
    return log;
}

}  // namespace zalvoria
