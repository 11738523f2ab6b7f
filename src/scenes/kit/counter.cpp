#include "scenes/kit/counter.h"

namespace zalvoria::kit {

namespace {
// The room between the picture and the number.
constexpr float kIconGap = 16;
// A count too long for its box shrinks, down to this share of its size: a number cut short
// would read as another number.
constexpr float kShrinkFloor = 0.3f;
}  // namespace

TextLabel& MakeCounter(World& world, GameObject* parent, std::string name, const Box& box,
                       std::string image, std::string value, const TextStyle& style) {
    GameObject& counter = Place(world, parent, std::move(name), box);
    const float side = box.size.y;
    const float left = -box.size.x / 2;
    MakePicture(world, &counter, "Icon", {{left + side / 2, 0}, {side, side}}, std::move(image));
    const float valueWidth = box.size.x - side - kIconGap;
    TextLabel& label =
        MakeLabel(world, &counter, "Value",
                  {{left + side + kIconGap + valueWidth / 2, 0}, {valueWidth, box.size.y}},
                  std::move(value), style);
    label.fitFloor = style.size * kShrinkFloor;
    return label;
}

}  // namespace zalvoria::kit
