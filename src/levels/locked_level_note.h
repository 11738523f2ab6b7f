#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;

// The short note a tap on a locked level button brings up ("Solve question 4 first"). It goes
// away by itself `shownSeconds` after the last tap.
//
// Carried by an object that stays shown (its routine would stop with it), not by the note.
class LockedLevelNote final : public Behaviour {
public:
    Ref<GameObject> note;
    Ref<TextLabel> line;
    float shownSeconds = 2.0f;

    // `question` is the question to solve first, counted from 1.
    void Show(int question);

private:
    Routine IEHide(float seconds);
    RoutineId hide_ = 0;
};

// On a level button: a tap while the button cannot be pressed (a locked question) brings up
// `note`, naming the set's next open question.
class LockedLevelTap final : public Behaviour {
public:
    Ref<LockedLevelNote> note;

    void OnPointerClick(const PointerEvent&) override;
};

}  // namespace zalvoria
