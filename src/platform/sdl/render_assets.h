#pragma once

#include <filesystem>

#include "platform/services/assets.h"

namespace zalvoria {

// Where the renderer finds what it draws with: the game's SVG pictures (assets/art/<name>.svg)
// and the two faces of the text font.
struct RenderAssets {
    std::filesystem::path artFolder;
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;
};

// The art folder of `assets`, and DejaVu Sans as Debian installs it.
RenderAssets RenderAssetsFor(const Assets& assets);
// The same for the installed services' assets.
RenderAssets DefaultRenderAssets();

}  // namespace zalvoria
