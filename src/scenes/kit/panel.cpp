/*
 * Builds the pieces of an overlay, a card that slides in and out and a notice line inside it, both
 * left inactive until other code shows them.
 */
#include "scenes/kit/panel.h"

#include "platform/core/tween.h"

namespace zalvoria::kit {

namespace {
constexpr float kMoveSeconds = 0.35f;
}  // namespace

GameObject& MakePanel(World& world, GameObject* parent, std::string name, const Box& box,
                      const CardLook& look, Vec2 offset) {
    GameObject& panel = MakeCard(world, parent, std::move(name), box, look);
    panel.raycastTarget = true;
    // Both clips share one offset and duration, so the panel leaves the way it came.
    panel.AddComponent<NamedAnimations>()
        .Add("move in", AnimationClip::MoveIn(offset, kMoveSeconds))
        .Add("move out", AnimationClip::MoveOut(offset, kMoveSeconds));
    panel.SetActive(false);
    return panel;
}

GameObject& MakeNotEnoughGems(World& world, GameObject& panel, const Box& box) {
    GameObject& line = MakeLabel(world, &panel, "Not Enough Gems", box, "Not enough gems",
                                 {type::body, colour::sign})
                           .gameObject();
    // Only the line is switched off here; the panel keeps its own state.
    line.SetActive(false);
    return line;
}

}  // namespace zalvoria::kit
