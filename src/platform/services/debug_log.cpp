/*
 * Stores each line before handing the stored copy to the listener; the shared log is built on the
 * first call to debugLog.
 */
#include "platform/services/debug_log.h"

namespace zalvoria {

void DebugLog::Log(std::string line) {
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
