#include "toys/line_between_two_object.h"

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void LineBetweenTwoObject::Update() {
    Follow();
}

void LineBetweenTwoObject::Follow() {
    if (!lineRenderer || !go1 || !go2) {
        return;
    }
    // The line's points are in its own object's space; the ends are world positions.
    const GameObject& holder = lineRenderer->gameObject();
    lineRenderer->points.resize(2);
    lineRenderer->points[0] = holder.WorldToLocal(go1->position());
    lineRenderer->points[1] = holder.WorldToLocal(go2->position());
}

}  // namespace zalvoria
