#pragma once

#include <SDL2/SDL_keycode.h>

#include <string>

namespace zalvoria {

// The engine's name for a physical key ("0".."9", ".", "Backspace", "Delete", "Left", "Right",
// "Return", "Escape"), from the main keys and the number pad alike; the phone's back key is
// "Escape" too. Empty for a key the game does not use.
std::string EngineKeyName(SDL_Keycode key);

}  // namespace zalvoria
