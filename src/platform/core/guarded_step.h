#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace zalvoria {

// Runs one risky step. Any failure inside ends that step; the caller goes on. Returns whether
// the step ran to its end. This is the one way the game and the engine catch failures.
//
// `failureLine`, when given, is written to the debug log on failure (the behaviours say when
// a failure is worth a line; most are silent).
bool GuardedStep(const std::function<void()>& step);
bool GuardedStep(const std::function<void()>& step, const std::string& failureLine);

// The engine's own steps (a behaviour's hook, a scene's build, a contact event) are named: a
// failure writes "<name> failed: <reason>". A template, as the frame loop runs one per
// behaviour per frame.
struct StepName {
    std::string_view name;
};
template <class Step>
bool GuardedStep(Step&& step, StepName name);

// What an escaped failure says: the message of a standard exception, else "unknown error".
std::string FailureReason(const std::exception_ptr& failure);
void LogFailure(StepName name, const std::exception_ptr& failure);

template <class Step>
bool GuardedStep(Step&& step, StepName name) {
    try {
        step();
        return true;
    } catch (...) {
        LogFailure(name, std::current_exception());
        return false;
    }
}

}  // namespace zalvoria
