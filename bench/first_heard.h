#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <chrono>

// When the mixer first hands the device a buffer that is not silence: set `waiting`, put
// Listen after the mix (Mix_SetPostMix), and `heardAt` gets the time (Now()) of that buffer.
namespace zalvoria::bench {

inline std::atomic<bool> waiting{false};
inline std::atomic<long long> heardAt{0};

// Nanoseconds on the steady clock.
inline long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline void Listen(void*, Uint8* stream, int length) {
    if (!waiting.load()) {
        return;
    }
    for (int i = 0; i < length; ++i) {
        if (stream[i] != 0) {
            heardAt.store(Now());
            waiting.store(false);
            return;
        }
    }
}

}  // namespace zalvoria::bench
