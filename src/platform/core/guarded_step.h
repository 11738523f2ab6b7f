#pragma once
#include <functional>
#include <string>

namespace zalvoria {

// Runs one risky step. Any failure inside ends that step; the caller goes on. Returns whether
// the step ran to its end.
//
// `failureLine`, when given, is written to the debug log on failure (the behaviours say when
// a failure is worth a line; most are silent).
bool GuardedStep(const std::function<void()>& step);
bool GuardedStep(const std::function<void()>& step, const std::string& failureLine);

}  // namespace zalvoria
