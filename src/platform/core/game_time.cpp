/*
 * Holds the one clock that both accessors return by reference.
 */
#include "platform/core/game_time.h"

namespace zalvoria {

namespace {
GameTime clock;
}

const GameTime& Time() {
    return clock;
}
GameTime& MutableTime() {
    return clock;
}

}  // namespace zalvoria
