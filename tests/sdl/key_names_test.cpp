/*
 * Checks EngineKeyName against a table of SDL keycodes, covering keys that share a name and keys
 * that must give an empty one.
 */
#include "platform/sdl/key_names.h"

#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

namespace zalvoria {
namespace {

// Both commas must come out as ".", the same as both points, so either decimal sign enters one.
TEST(KeyNamesTest, PhysicalKeysTakeTheNamesTheEngineKnows) {
    struct Case {
        SDL_Keycode key;
        const char* name;
    } const cases[] = {
        // clang-format off
        {SDLK_0, "0"},
        {SDLK_9, "9"},
        {SDLK_KP_0, "0"},
        {SDLK_KP_1, "1"},
        {SDLK_KP_9, "9"},
        {SDLK_PERIOD, "."},
        {SDLK_KP_PERIOD, "."},
        {SDLK_COMMA, "."},
        {SDLK_KP_COMMA, "."},
        {SDLK_BACKSPACE, "Backspace"},
        {SDLK_RETURN, "Return"},
        {SDLK_KP_ENTER, "Return"},
        {SDLK_ESCAPE, "Escape"},
        {SDLK_AC_BACK, "Escape"},
        {SDLK_DELETE, "Delete"},
        {SDLK_LEFT, "Left"},
        {SDLK_RIGHT, "Right"},
        {SDLK_a, ""},
        {SDLK_SPACE, ""},
        {SDLK_KP_PLUS, ""},
        // clang-format on
    };
    // A mismatch doesn't stop the loop, and SDL's key name tells apart rows expecting the same
    // text.
    for (const Case& c : cases) {
        EXPECT_EQ(EngineKeyName(c.key), c.name) << SDL_GetKeyName(c.key);
    }
}

}  // namespace
}  // namespace zalvoria
