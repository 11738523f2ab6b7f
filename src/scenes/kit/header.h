#pragma once

#include <functional>
#include <string>

#include "scenes/kit/buttons.h"

namespace zalvoria::kit {

// The top of a screen: "Header" across the canvas, with its "Title" and, left of it, the
// "Back" button (Escape presses it too).
struct Header {
    GameObject& root;
    TextLabel& title;
    Button& back;
};

inline constexpr Box kHeaderBox{{kCentre.x, 120}, {1000, 150}};
inline constexpr Vec2 kBackButtonSize{150, 130};

Header MakeHeader(World& world, GameObject& canvas, std::string title,
                  std::function<void()> onBack);

}  // namespace zalvoria::kit
