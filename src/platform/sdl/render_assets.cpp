#include "platform/sdl/render_assets.h"

namespace zalvoria {

RenderAssets DefaultRenderAssets() {
    const std::filesystem::path fonts = "/usr/share/fonts/truetype/dejavu";
    return RenderAssets{std::filesystem::path(ZALVORIA_ASSET_DIR) / "art", fonts / "DejaVuSans.ttf",
                        fonts / "DejaVuSans-Bold.ttf"};
}

}  // namespace zalvoria
