#pragma once

#include <filesystem>

namespace zalvoria {

// Where the renderer finds what it draws with: the game's SVG pictures (assets/art/<name>.svg)
// and the two faces of the text font.
struct RenderAssets {
    std::filesystem::path artFolder;
    std::filesystem::path regularFont;
    std::filesystem::path boldFont;
};

// The game's art folder under the build's asset folder, and DejaVu Sans as Debian installs it.
RenderAssets DefaultRenderAssets();

}  // namespace zalvoria
