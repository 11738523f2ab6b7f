#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
struct LineRenderer;

// A string drawn from one object to another, following both every frame.
class LineBetweenTwoObject final : public Behaviour {
public:
    Ref<LineRenderer> lineRenderer;  // two points
    Ref<GameObject> parent;          // authored with the scene; not read
    Ref<GameObject> go1;
    Ref<GameObject> go2;

    void Update() override;
    // Puts the line's ends on the two objects now (Update does it every frame).
    void Follow();
};

}  // namespace zalvoria
