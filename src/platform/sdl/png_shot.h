#pragma once

#include <filesystem>
#include <string>

#include "platform/core/vec2.h"
#include "platform/sdl/render_assets.h"
#include "platform/ui/draw_list.h"

namespace zalvoria {

// Draws one frame's draw list with SDL's software renderer onto a canvas-sized surface and
// writes it as a PNG. Needs no display, so headless runs and CI take the same pictures as a
// window would show, pixel for pixel. False with a reason when it cannot: the file cannot be
// written, or a picture or font the frame needs is missing (then no file is written).
bool WritePngShot(const DrawList& frame, Color background, const std::filesystem::path& file,
                  std::string& error, const RenderAssets& assets = DefaultRenderAssets());

}  // namespace zalvoria
