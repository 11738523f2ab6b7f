#include "platform/core/guarded_step.h"

#include "platform/services/debug_log.h"

namespace zalvoria {

bool GuardedStep(const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (...) {
        return false;
    }
}

bool GuardedStep(const std::function<void()>& step, const std::string& failureLine) {
    if (GuardedStep(step))
        return true;
    Log(failureLine);
    return false;
}

}  // namespace zalvoria
