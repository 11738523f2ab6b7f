#pragma once

#include <functional>
#include <string>

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// A slider from 0 to 1 in the game's colours; drag or tap along it. `onChanged` hears every
// change of the value.
Slider& MakeSlider(World& world, GameObject* parent, std::string name, const Box& box, float value,
                   std::function<void(float)> onChanged);

}  // namespace zalvoria::kit
