#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// The experience bar: every frame it shows the live manager's level ("Level 3"), rank name and
// total, and fills the slider, when there is one, from the level's first milestone to its
// next. It keeps no state of its own.
class PlayerExpController final : public Behaviour, public InstanceSlot<PlayerExpController> {
public:
    // Authored with the scene.
    Ref<TextLabel> textLevel;
    Ref<TextLabel> textRank;
    Ref<TextLabel> textTotalExp;
    Ref<Slider> sliderExp;  // optional

    void Awake() override { TakeInstanceSlot(); }
    void Update() override;
    void CalculateSliderExpValue();
};

}  // namespace zalvoria
