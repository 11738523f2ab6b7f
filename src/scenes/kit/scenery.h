#pragma once

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// A white cloud of three puffs, about 300 x 200, centred at `at`.
GameObject& MakeCloud(World& world, GameObject* parent, Vec2 at);

}  // namespace zalvoria::kit
