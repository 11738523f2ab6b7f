#pragma once

#include <string>

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// A count with its picture (gems, stars, solved questions): "Icon" on the left of the box,
// "Value" right of it. Returns the value's label, which the screen's behaviour keeps up to date.
TextLabel& MakeCounter(World& world, GameObject* parent, std::string name, const Box& box,
                       std::string image, std::string value,
                       const TextStyle& style = {type::button, colour::ink, TextAlign::left});

}  // namespace zalvoria::kit
