/*
 * Puts together the paths the renderer loads from, without checking that the files are there.
 */
#include "platform/sdl/render_assets.h"

#include "platform/engine/services.h"

namespace zalvoria {

RenderAssets RenderAssetsFor(const Assets& assets) {
    const std::filesystem::path fonts = "/usr/share/fonts/truetype/dejavu";
    return RenderAssets{assets.folder() / "art", fonts / "DejaVuSans.ttf",
                        fonts / "DejaVuSans-Bold.ttf"};
}

// Asks assets() on each call and keeps nothing.
RenderAssets DefaultRenderAssets() {
    return RenderAssetsFor(assets());
}

}  // namespace zalvoria
