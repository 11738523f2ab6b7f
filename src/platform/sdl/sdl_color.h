#pragma once

#include <SDL2/SDL_render.h>

#include <algorithm>
#include <cmath>

#include "platform/core/vec2.h"

namespace zalvoria {

// A colour channel of 0..1 as SDL's byte.
inline Uint8 ColorByte(float v) {
    return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color ToSdlColor(Color c) {
    return SDL_Color{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)};
}

// Makes a white (or coloured) texture draw multiplied by `c`, alpha included.
inline void TintTexture(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, ColorByte(c.r), ColorByte(c.g), ColorByte(c.b));
    SDL_SetTextureAlphaMod(texture, ColorByte(c.a));
}

}  // namespace zalvoria
