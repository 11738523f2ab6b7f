/*
 * Turns key specs into buttons under one holder object, and finds a key's button again by its
 * object name.
 */
#include "scenes/kit/keypad.h"

#include <stdexcept>

namespace zalvoria::kit {

GameObject& MakeKeypad(World& world, GameObject* parent, std::string name, const Grid& grid,
                       std::vector<KeySpec> keys) {
    GameObject& keypad = Place(world, parent, std::move(name), kOrigin);
    for (KeySpec& k : keys) {
        // The grid cell becomes the button's box: a key two columns wide measures 2 * cell.x +
        // gap.x. `true` keeps the click sound on.
        MakeButton(world, &keypad, std::move(k.name), grid.Cell(k.column, k.row, k.columns, k.rows),
                   std::move(k.caption), k.look, std::move(k.onClick),
                   {std::move(k.key), true, std::move(k.spoken)});
    }
    return keypad;
}

Button& KeyOf(GameObject& keypad, const std::string& name) {
    GameObject* key = keypad.Find(name);
    // A missing object and an object without a Button both end in the throw below.
    Button* button = key ? key->GetComponent<Button>() : nullptr;
    if (!button) {
        throw std::out_of_range("the keypad " + keypad.Path() + " has no key " + name);
    }
    return *button;
}

}  // namespace zalvoria::kit
