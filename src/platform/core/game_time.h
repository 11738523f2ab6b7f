#pragma once
#include <cstdint>

namespace zalvoria {

// Game time as the frame loop sees it. Only the frame loop advances it; game code reads it
// and never asks a wall clock. In headless runs every frame is exactly 1/60 s.
struct GameTime {
    double time = 0.0;        // seconds since the engine started
    float deltaTime = 0.0f;   // length of the current frame
    std::int64_t frame = 0;   // number of the current frame; 0 before the first
    std::uint64_t phase = 0;  // bumped at each step of the frame order (routine bookkeeping)
};

const GameTime& Time();
GameTime& MutableTime();  // the frame loop's, and tests' that need to rewind it

}  // namespace zalvoria
