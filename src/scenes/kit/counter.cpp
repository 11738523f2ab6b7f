#include "scenes/kit/counter.h"

namespace zalvoria::kit {

namespace {
// The room between the picture and the number.
constexpr float kIconGap = 16;
}  // namespace

TextLabel& MakeCounter(World& world, GameObject* parent, std::string name, const Box& box,
                       std::string image, std::string value, const TextStyle& style) {
    GameObject& counter = Place(world, parent, std::move(name), box);
    const float side = box.size.y;
    const float left = -box.size.x / 2;
    MakePicture(world, &counter, "Icon", {{left + side / 2, 0}, {side, side}}, std::move(image));
    const float valueWidth = box.size.x - side - kIconGap;
    return MakeLabel(world, &counter, "Value",
                     {{left + side + kIconGap + valueWidth / 2, 0}, {valueWidth, box.size.y}},
                     std::move(value), style);
}

}  // namespace zalvoria::kit
