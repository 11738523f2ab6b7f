#pragma once

#include "platform/core/behaviour.h"
#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// A panel over the screen: a card that takes the taps under it, with the "move in" and
// "move out" animations (in from `offset` below its place, out to it). It starts hidden; showing
// it and restarting "move in" brings it in.
GameObject& MakePanel(World& world, GameObject* parent, std::string name, const Box& box,
                      const CardLook& look, Vec2 offset = {0, 500});

// Makes a panel modal, before anything else is put on it: while it is shown, taps beside it
// reach nothing under it, and its first text field takes the focus each time it comes in, so
// typing goes there at once.
void MakeModal(World& world, GameObject& panel);

class FocusWhenShown final : public Behaviour {
public:
    void OnEnable() override;
};

// The line a help panel shows when its price is more than the gems the child has, "Not enough
// gems" as "Not Enough Gems" at `box`. It starts hidden: the panel's behaviour shows it when it
// refuses, and whatever opens the panel hides it again.
GameObject& MakeNotEnoughGems(World& world, GameObject& panel, const Box& box);

}  // namespace zalvoria::kit
