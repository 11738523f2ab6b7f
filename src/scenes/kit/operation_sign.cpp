/*
 * Makes the sign an ordinary label; DrawnSign gives a string_view, so its text is copied into a
 * string for MakeLabel.
 */
#include "scenes/kit/operation_sign.h"

namespace zalvoria::kit {

TextLabel& MakeOperationSign(World& world, GameObject* parent, std::string name, const Box& box,
                             Operators operators, const TextStyle& style) {
    return MakeLabel(world, parent, std::move(name), box, std::string(DrawnSign(operators)), style);
}

}  // namespace zalvoria::kit
