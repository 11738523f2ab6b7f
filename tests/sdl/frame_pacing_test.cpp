/*
 * Checks the timing sums of the frame loop: WaitMilliseconds says how long to sleep, and After
 * splits the time that then passed into a catch-up part and one last step. A moving screen goes by
 * the frame interval, a still one by its next timer.
 */
#include "platform/sdl/frame_pacing.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

constexpr double kFrame = FramePacing::kFrameSeconds;

// A wait of -1 has no end. The 0.0004 s timer rounds up to 1 ms, since 0 would return before it is
// due.
TEST(FramePacingTest, AStillScreenWaitsForItsTimerOrForeverAndAMovingOneForTheNextFrame) {
    struct Case {
        const char* name;
        bool moving;
        std::optional<double> due;
        double since;
        int expected;
    } const cases[] = {
        {"moving, just drawn", true, 0.0, 0.0, 16},
        {"moving, the frame is late", true, 0.0, 0.05, 0},
        {"still, nothing due", false, std::nullopt, 0.0, -1},
        {"still, a timer in 1.5 s", false, 1.5, 0.0, 1500},
        {"still, a timer in a fraction of a millisecond", false, 0.0004, 0.0, 1},
        {"still, a timer already due", false, -0.2, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FramePacing::WaitMilliseconds(c.moving, c.due, c.since), c.expected);
    }
}

// When still, step is one frame and catchUp is the rest of the elapsed time, never below 0 nor
// past the timer: 0.5 gives 0.5 - kFrame, 0.001 gives 0, and 30 with a timer at 1.5 gives 1.5.
// With no timer the sleep is not caught up at all.
TEST(FramePacingTest, AfterASleepTheClockCatchesUpToTheTimerAndTheNewInputGetsOneFrame) {
    struct Case {
        const char* name;
        double elapsed;
        bool moving;
        std::optional<double> due;
        double catchUp, step;
    } const cases[] = {
        {"moving: the time since the last frame", 0.02, true, 0.0, 0.0, 0.02},
        {"moving after a stall: at most a tenth", 0.7, true, 0.0, 0.0, 0.1},
        {"still, woken by input, no timer", 12.0, false, std::nullopt, 0.0, kFrame},
        {"still, woken by its timer", 1.501, false, 1.5, 1.501 - kFrame, kFrame},
        {"still, woken by input before the timer", 0.5, false, 1.5, 0.5 - kFrame, kFrame},
        {"still, overslept its timer", 30.0, false, 1.5, 1.5, kFrame},
        {"still, woken at once", 0.001, false, 1.5, 0.0, kFrame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FramePacing::Steps steps = FramePacing::After(c.elapsed, c.moving, c.due);
        EXPECT_NEAR(steps.catchUp, c.catchUp, 1e-9);
        EXPECT_NEAR(steps.step, c.step, 1e-9);
        if (c.due && !c.moving && c.elapsed >= *c.due) {
            EXPECT_GE(steps.catchUp + steps.step, *c.due) << "the timer fires in this frame";
        }
    }
}

}  // namespace
}  // namespace zalvoria
