#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// Numbers the level buttons of a container at start: child k shows k + `initialNum` on the
// label of its first child and opens question k + `initialNum` - 1 (its QuestionIndex). With
// `initialNum` 1 the buttons read 1, 2, 3 ... and open questions 0, 1, 2 ...
// A button without a label or a QuestionIndex is numbered as far as it has them.
class SetTextChildNumber final : public Behaviour {
public:
    // Authored with the scene; the container is this object when not set.
    Ref<GameObject> goParentLevelSelection;
    int initialNum = 1;

    void Start() override;
};

}  // namespace zalvoria
