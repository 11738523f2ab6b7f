#pragma once

#include <string>

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// A bar that fills from the left (from the right in a language read from there): the track (the
// returned object) and its "Fill".
GameObject& MakeProgressBar(World& world, GameObject* parent, std::string name, const Box& box,
                            float fraction, Color fill = colour::go);

// Fills `bar` (made by MakeProgressBar) to `fraction`, kept within 0 to 1.
void SetProgress(GameObject& bar, float fraction);

}  // namespace zalvoria::kit
