#include "platform/sdl/render_assets.h"

#include "platform/engine/services.h"

namespace zalvoria {

namespace {
// Noto Sans CJK SC (fonts-noto-cjk), cut down at build time to the Chinese catalogue's own
// characters (cmake/locale.cmake).
constexpr std::string_view kChineseRegular = "locale/zh-Hans/NotoSansCJKsc-Regular-subset.otf";
constexpr std::string_view kChineseBold = "locale/zh-Hans/NotoSansCJKsc-Bold-subset.otf";
}  // namespace

RenderAssets RenderAssetsFor(const Assets& assets) {
    const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
    const std::filesystem::path andika = "/usr/share/fonts/truetype/andika";
    const std::filesystem::path openDyslexic = "/usr/share/fonts/opentype/opendyslexic";
    RenderAssets found{
        assets.folder() / "art",
        {{dejavu / "DejaVuSans.ttf", dejavu / "DejaVuSans-Bold.ttf"},
         {andika / "Andika-Regular.ttf", andika / "Andika-Bold.ttf"},
         {openDyslexic / "OpenDyslexic-Regular.otf", openDyslexic / "OpenDyslexic-Bold.otf"}},
        {}};
    if (assets.Has(kChineseRegular) && assets.Has(kChineseBold)) {
        found.fallbacks.push_back({assets.Path(kChineseRegular), assets.Path(kChineseBold)});
    }
    return found;
}

RenderAssets DefaultRenderAssets() {
    return RenderAssetsFor(assets());
}

}  // namespace zalvoria
