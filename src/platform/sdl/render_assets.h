#pragma once

#include <filesystem>
#include <vector>

#include "platform/services/assets.h"

namespace zalvoria {

// Where the renderer finds what it draws with: the game's SVG pictures (assets/art/<name>.svg)
// and the regular and bold fonts of each face of letters (platform/ui/letters.h), in its order.
// A face whose fonts are not given is drawn in the first.
struct RenderAssets {
    struct Fonts {
        std::filesystem::path regular;
        std::filesystem::path bold;
        long index = 0;  // the face within a collection (.ttc)
    };
    std::filesystem::path artFolder;
    std::vector<Fonts> faces;
    // Fonts for the letters no face has, tried in order after the first face: the Chinese face
    // the build cuts down to the Chinese catalogue's characters, when it is there, then the
    // whole of it where the system has it (a child's Chinese name has letters of its own).
    std::vector<Fonts> fallbacks;
};

// The art folder of `assets`; DejaVu Sans, Andika and OpenDyslexic as Debian installs them.
RenderAssets RenderAssetsFor(const Assets& assets);
// The same for the installed services' assets.
RenderAssets DefaultRenderAssets();

}  // namespace zalvoria
