/*
 * Keeps the loop's waker in one atomic pointer, so setting and calling it need no lock.
 */
#include "platform/services/frame_wake.h"

#include <atomic>

namespace zalvoria {

namespace {
std::atomic<FrameLoopWaker> installed{nullptr};
}

void WakeFrameLoop() {
    // Loaded once, so the pointer tested is the one called even if it is cleared in between.
    if (const FrameLoopWaker waker = installed.load()) {
        waker();
    }
}

void SetFrameLoopWaker(FrameLoopWaker waker) {
    installed.store(waker);
}

}  // namespace zalvoria
