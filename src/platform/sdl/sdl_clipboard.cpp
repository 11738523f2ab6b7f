/*
 * Hands text to SDL's clipboard, which needs the video subsystem initialised.
 */
#include "platform/sdl/sdl_clipboard.h"

#include <SDL2/SDL.h>

namespace zalvoria {

bool SdlSetClipboardText(const std::string& text) {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace zalvoria
