#pragma once

#include <optional>

namespace zalvoria {

// When a window's loop runs its next frame, and how far game time moves in it.
//
// While anything moves, frames come 60 times a second and each step is the time since the
// last frame (at most 0.1 s, so a stall does not make everything jump). A still screen sleeps
// until an event comes or the first timer is due, with no wake in between. After such a sleep
// the clock first catches up with the time slept (up to the due timer), then the frame that
// handles the new input is one frame long, so what that input starts starts from its
// beginning.
struct FramePacing {
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr double kLongestStep = 0.1;

    // Milliseconds to wait for an event; -1 waits for one however long it takes. `moving` is
    // whether the next frame is wanted at once (something animates or the last frame drew a
    // change); `due` is when a timer (game or sound) wants a look, in seconds from now.
    static int WaitMilliseconds(bool moving, std::optional<double> due, double sinceLastFrame);

    struct Steps {
        double catchUp = 0;  // a step run before the new input is handled; 0 for none
        double step = 0;     // the step of the frame that handles it
    };
    // The steps after a wait of `elapsed` seconds since the last frame. `due` is the game's
    // own timer (not a sound's), as it was before the wait.
    static Steps After(double elapsed, bool moving, std::optional<double> due);
};

}  // namespace zalvoria
