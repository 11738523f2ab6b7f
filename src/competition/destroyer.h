#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// Lets an object remove itself, at once or after a delay of game time, when a control or an
// animation of the scene asks it to. (Enemies know the line at the player's side by its tag
// "Destroyer", not by this behaviour.)
class Destroyer final : public Behaviour {
public:
    void DestroyerItself();
    // After 0.3 seconds.
    void DestroyerItselfAfterFewSecond();
    void DestroyerItselfAfterFewSecond(float second);

    Routine IEDestroyItselfAfterFewSecond();
    Routine IEDestroyItselfAfterFewSecond(float second);
};

}  // namespace zalvoria
