/*
 * Maps SDL key codes to the engine's key names, digits by arithmetic on their code ranges and the
 * rest by a switch, so several keys can share one name.
 */
#include "platform/sdl/key_names.h"

namespace zalvoria {

std::string EngineKeyName(SDL_Keycode key) {
    if (key >= SDLK_0 && key <= SDLK_9) {
        return std::string(1, char('0' + (key - SDLK_0)));
    }
    // The pad's codes run from 1 to 9 with 0 after them, so 5 gives '1' + 4 = '5' and 0 needs its
    // own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        return std::string(1, char('1' + (key - SDLK_KP_1)));
    }
    switch (key) {
        case SDLK_KP_0:
            return "0";
        case SDLK_PERIOD:
        case SDLK_KP_PERIOD:
        case SDLK_KP_DECIMAL:
        // Where the decimal sign is a comma, the comma key enters the point too.
        case SDLK_COMMA:
        case SDLK_KP_COMMA:
            return ".";
        case SDLK_BACKSPACE:
            return "Backspace";
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return "Return";
        case SDLK_DELETE:
        case SDLK_KP_CLEAR:
            return "Delete";
        case SDLK_LEFT:
            return "Left";
        case SDLK_RIGHT:
            return "Right";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        default:
            return {};
    }
}

}  // namespace zalvoria
