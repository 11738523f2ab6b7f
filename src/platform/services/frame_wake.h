#pragma once

namespace zalvoria {

// Waking a frame loop that sleeps until something happens. A window draws nothing and does not
// tick while its screen stands still and no timer is due; whatever finishes outside the frame
// loop (a leaderboard reply on a worker thread, a sound that ended) calls WakeFrameLoop() so
// the loop runs its next frame, where the news is picked up.
//
// - Safe from any thread, at any time, also while no loop runs (then it does nothing).
// - Wakes are not counted: several before the loop runs give one frame.
// - Headless runs tick their own clock and need no wake.
void WakeFrameLoop();

// The running loop says how it is woken, and clears it (nullptr) when it ends.
using FrameLoopWaker = void (*)();
void SetFrameLoopWaker(FrameLoopWaker waker);

}  // namespace zalvoria
