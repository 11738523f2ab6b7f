#include "platform/sdl/render_assets.h"

#include "platform/engine/services.h"

namespace zalvoria {

RenderAssets RenderAssetsFor(const Assets& assets) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    const std::filesystem::path andika = "/usr/share/fonts/truetype/andika";
    const std::filesystem::path openDyslexic = "/usr/share/fonts/opentype/opendyslexic";
    return RenderAssets{
        assets.folder() / "art",
        {{dejavu / "DejaVuSans.ttf", dejavu / "DejaVuSans-Bold.ttf"},
         {andika / "Andika-Regular.ttf", andika / "Andika-Bold.ttf"},
         {openDyslexic / "OpenDyslexic-Regular.otf", openDyslexic / "OpenDyslexic-Bold.otf"}}};
}

RenderAssets DefaultRenderAssets() {
    return RenderAssetsFor(assets());
}

}  // namespace zalvoria
