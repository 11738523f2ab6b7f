#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class PlayerExpManager;

// The experience bar: every frame it shows the live manager's level ("Level 3"), rank name and
// total, and fills the bar from the level's first milestone to its next: a slider, or a fill
// shape stretched from the left edge of its parent (the bar's track). It keeps no state of its
// own.
class PlayerExpController final : public Behaviour, public InstanceSlot<PlayerExpController> {
public:
    // Authored with the scene.
    Ref<TextLabel> textLevel;
    Ref<TextLabel> textRank;
    Ref<TextLabel> textTotalExp;
    Ref<Slider> sliderExp;    // optional
    Ref<GameObject> fillExp;  // optional: a bar's fill, inside its track

    void Awake() override { TakeInstanceSlot(); }
    // The first look comes before the first frame is drawn.
    void Start() override { Update(); }
    void Update() override;
    void CalculateSliderExpValue();
    // How far the total is from the level's first milestone to its next, from 0 to 1.
    static float Progress(const PlayerExpManager& manager);
};

}  // namespace zalvoria
