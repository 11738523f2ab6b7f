/*
 * Passes an address to SDL only once IsWebLink accepts it, and logs SDL's error when the opening
 * fails.
 */
#include "platform/sdl/sdl_link_opener.h"

#include <SDL2/SDL.h>

#include "platform/services/debug_log.h"

namespace zalvoria {

bool SdlLinkOpener::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(std::string("the link could not be opened: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace zalvoria
