#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenes/kit/buttons.h"

namespace zalvoria::kit {

// One key of a keypad: its name (the object's, "Key 7"), caption, keyboard key, the cells it
// covers and what it does.
struct KeySpec {
    std::string name;
    std::string caption;
    std::string key;
    int column = 0;
    int row = 0;
    int columns = 1;
    int rows = 1;
    KeyLook look = look::digitKey;
    std::function<void()> onClick;
    // Said aloud when the key is held (see ButtonOptions::spoken).
    std::string spoken = {};
};

// A keypad: the keys on `grid`, under one holder object named `name`. The holder stands at
// the parent's origin, so the grid is in the parent's units.
GameObject& MakeKeypad(World& world, GameObject* parent, std::string name, const Grid& grid,
                       std::vector<KeySpec> keys);

// The button of the key named `name`; throws std::out_of_range when the keypad has none.
Button& KeyOf(GameObject& keypad, const std::string& name);

}  // namespace zalvoria::kit
