/*
 * Removes the behaviour's own object from its world, at once or through a coroutine that waits
 * first and then calls the immediate removal.
 */
#include "competition/destroyer.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zalvoria {

namespace {
constexpr float kFewSeconds = 0.3f;
}  // namespace

void Destroyer::DestroyerItself() {
    gameObject().world().Destroy(gameObject());
}

void Destroyer::DestroyerItselfAfterFewSecond() {
    StartCoroutine(IEDestroyItselfAfterFewSecond());
}

void Destroyer::DestroyerItselfAfterFewSecond(float second) {
    StartCoroutine(IEDestroyItselfAfterFewSecond(second));
}

Routine Destroyer::IEDestroyItselfAfterFewSecond() {
    // Hands on the timed overload's routine, so the wait is written in one place.
    return IEDestroyItselfAfterFewSecond(kFewSeconds);
}

Routine Destroyer::IEDestroyItselfAfterFewSecond(float second) {
    co_await WaitForSeconds{second};
    DestroyerItself();
}

}  // namespace zalvoria
