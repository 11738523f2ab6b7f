#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// Keeps a scroll view to its window: each frame, the shown children of its content that lie
// wholly inside the view are drawn and take taps; the others are made transparent (alpha 0),
// which neither draws them nor lets them be tapped. Showing and hiding stay with whoever owns
// them (a level selection's tabs hide the buttons of the other tabs), so the two never fight.
//
// Carried by the object with the ScrollView.
class ScrollCulling final : public Behaviour {
public:
    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

}  // namespace zalvoria
