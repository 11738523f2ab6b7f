/*
 * Turns the time since the last frame and the next timer into a wait before a frame and game-time
 * steps after it.
 */
#include "platform/sdl/frame_pacing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zalvoria {

int FramePacing::WaitMilliseconds(bool moving, std::optional<double> due, double sinceLastFrame) {
    if (moving) {
        // Rounded down: 5 ms after a frame, 11.67 ms remain and the wait is 11.
        return std::max(0, int((kFrameSeconds - sinceLastFrame) * 1000.0));
    }
    if (!due) {
        return -1;
    }
    // Rounded up, so the timer is due when the wait ends.
    const double ms = std::ceil(std::max(0.0, *due) * 1000.0);
    return int(std::min(ms, double(std::numeric_limits<int>::max())));
}

FramePacing::Steps FramePacing::After(double elapsed, bool moving, std::optional<double> due) {
    elapsed = std::max(0.0, elapsed);
    if (moving) {
        return {0.0, std::min(elapsed, kLongestStep)};
    }
    Steps steps{0.0, kFrameSeconds};
    if (due && elapsed > kFrameSeconds) {
        // After 2 s with a timer due at 1.5 s, catchUp is 1.5 rather than 1.98, so it stops at the
        // timer.
        steps.catchUp = std::min(elapsed - kFrameSeconds, *due);
    }
    return steps;
}

}  // namespace zalvoria
