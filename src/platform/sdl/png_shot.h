#pragma once

#include <filesystem>
#include <string>

#include "platform/draw_list.h"
#include "platform/vec2.h"

namespace zalvoria {

// Draws one frame's draw list with SDL's software renderer onto a canvas-sized surface and
// writes it as a PNG. Needs no display, so headless runs and CI take the same pictures as a
// window would show, pixel for pixel. False with a reason when it cannot.
bool WritePngShot(const DrawList& frame, Color background, const std::filesystem::path& file,
                  std::string& error);

}  // namespace zalvoria
