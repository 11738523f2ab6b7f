#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
class ParentGate;

// "Reset progress" on the settings screen, for a grown-up only: the button asks for a
// confirmation, the confirmation asks the parent gate, and only the gate's right answer clears
// the progress (see ResetPlayerProgress) and says so. "No" on the confirmation, or a wrong gate
// answer (which shows the wrong-answer panel), clears nothing.
class ResetProgress final : public Behaviour {
public:
    Ref<GameObject> panelConfirm;
    Ref<ParentGate> gate;
    Ref<GameObject> panelWrongAnswer;
    Ref<GameObject> panelDone;

    void AskToReset();  // the "Reset progress" button
    void Confirm();     // "Yes" on the confirmation
    void Cancel();      // "No"
};

}  // namespace zalvoria
