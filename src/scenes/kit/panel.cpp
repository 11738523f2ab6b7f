/*
 * Builds a panel that lies over a screen and the parts that go on it. The panel is made inactive,
 * and its shade and refusal line are its children, so they show and hide with it; the focus moves
 * when it is enabled.
 */
#include "scenes/kit/panel.h"

#include "platform/core/tween.h"
#include "platform/ui/input.h"

namespace zalvoria::kit {

namespace {
constexpr float kMoveSeconds = 0.35f;
}  // namespace

GameObject& MakePanel(World& world, GameObject* parent, std::string name, const Box& box,
                      const CardLook& look, Vec2 offset) {
    GameObject& panel = MakeCard(world, parent, std::move(name), box, look);
    panel.raycastTarget = true;
    panel.AddComponent<NamedAnimations>()
        .Add("move in", AnimationClip::MoveIn(offset, kMoveSeconds))
        .Add("move out", AnimationClip::MoveOut(offset, kMoveSeconds));
    panel.SetActive(false);
    return panel;
}

void MakeModal(World& world, GameObject& panel) {
    // Wide enough to cover the canvas wherever the panel stands, even on its way in.
    GameObject& shade = Place(world, &panel, "Shade", kOrigin, kCanvas * 3.0f);
    // Controls go on the panel after the shade, so that it takes only the taps they leave.
    shade.raycastTarget = true;
    panel.AddComponent<FocusWhenShown>();
}

void FocusWhenShown::OnEnable() {
    // A panel with no text field leaves the focus where it was.
    if (auto* field = gameObject().GetComponentInChildren<InputField>()) {
        Input::Focus(gameObject().world(), field);
    }
}

GameObject& MakeNotEnoughGems(World& world, GameObject& panel, const Box& box) {
    GameObject& line = MakeLabel(world, &panel, "Not Enough Gems", box, "Not enough gems",
                                 {type::body, colour::sign})
                           .gameObject();
    line.SetActive(false);
    return line;
}

}  // namespace zalvoria::kit
