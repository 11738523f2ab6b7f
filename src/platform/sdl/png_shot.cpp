#include "platform/sdl/png_shot.h"

namespace zalvoria {

bool WritePngShot(const DrawList&, Color, const std::filesystem::path&, std::string& error) {
    error = "screenshots are not available in this build";
    return false;
}

}  // namespace zalvoria
