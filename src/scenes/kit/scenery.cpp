/*
 * Groups three overlapping round shapes under one holder and places them relative to it, so the
 * cloud is positioned as a single object.
 */
#include "scenes/kit/scenery.h"

namespace zalvoria::kit {

GameObject& MakeCloud(World& world, GameObject* parent, Vec2 at) {
    constexpr Box kPuffs[] = {
        {{-70, 10}, {150, 110}}, {{60, 10}, {170, 120}}, {{-5, -30}, {170, 150}}};
    GameObject& cloud = Place(world, parent, "Cloud", at);
    for (const Box& puff : kPuffs) {
        MakeShape(world, &cloud, "Puff", puff, colors::white, Shape::circle);
    }
    return cloud;
}

}  // namespace zalvoria::kit
