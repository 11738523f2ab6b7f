#pragma once

#include <functional>
#include <string>

#include "scenes/kit/objects.h"

namespace zalvoria::kit {

// What a button answers to besides a tap, and whether it clicks audibly.
struct ButtonOptions {
    std::string key;         // the keyboard key that presses it too ("7", "Return"); none if empty
    bool clickSound = true;  // the scene's button click, through the effect player
    // Said aloud when the key is held for half a second; a key held that long does not click.
    // Empty: holding is pressing.
    std::string spoken = {};
};

// A button or key: a card that takes taps, shrinks while pressed and shows its caption (or the
// look's picture, then named "Picture"; the caption is named "Label"). `onClick` runs after the
// click sound.
Button& MakeButton(World& world, GameObject* parent, std::string name, const Box& box,
                   std::string caption, const KeyLook& look, std::function<void()> onClick,
                   const ButtonOptions& options = {});

// A tab in a row of tabs (look::tab unless given): while chosen it cannot be pressed and shows
// lit. Choose one with ChooseTab.
Button& MakeTab(World& world, GameObject* parent, std::string name, const Box& box,
                std::string caption, std::function<void()> onClick,
                const KeyLook& look = look::tab);
// Lights `tab` as chosen, or puts it back among the others.
void ChooseTab(Button& tab, bool chosen);

}  // namespace zalvoria::kit
