/*
 * Turns exceptions into a bool result and, where asked, a debug log line, so the caller carries on
 * after a failed step.
 */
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
    if (GuardedStep(step)) {
        return true;
    }
    Log(failureLine);
    return false;
}

std::string FailureReason(const std::exception_ptr& failure) {
    try {
        // Rethrowing recovers the exception's type for the catch clauses below; `failure` must not
        // be null.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

void LogFailure(StepName name, const std::exception_ptr& failure) {
    Log(std::string(name.name) + " failed: " + FailureReason(failure));
}

}  // namespace zalvoria
