/*
 * Gathers the paths the renderer draws with, without opening a font. The three faces are listed
 * whether or not their files exist, while a fallback is added only when both its weights are
 * found. The order of both lists matters, since faces are chosen by position and fallbacks are
 * tried in turn.
 */
#include "platform/sdl/render_assets.h"

#include "platform/engine/services.h"

namespace zalvoria {

namespace {
// Noto Sans CJK SC (fonts-noto-cjk), cut down at build time to the Chinese catalogue's own
// characters (cmake/locale.cmake).
constexpr std::string_view kChineseRegular = "locale/zh-Hans/NotoSansCJKsc-Regular-subset.otf";
constexpr std::string_view kChineseBold = "locale/zh-Hans/NotoSansCJKsc-Bold-subset.otf";
// The whole face as fonts-noto-cjk installs it; the simplified Chinese one is face 2.
const std::filesystem::path kNotoCjk = "/usr/share/fonts/opentype/noto";
constexpr long kSimplifiedChinese = 2;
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
    // Both weights or neither, as an entry holds a regular and a bold path.
    if (assets.Has(kChineseRegular) && assets.Has(kChineseBold)) {
        found.fallbacks.push_back({assets.Path(kChineseRegular), assets.Path(kChineseBold)});
    }
    const RenderAssets::Fonts wholeChinese{kNotoCjk / "NotoSansCJK-Regular.ttc",
                                           kNotoCjk / "NotoSansCJK-Bold.ttc", kSimplifiedChinese};
    // With an error code, exists() reports a path it cannot check as absent instead of throwing.
    std::error_code error;
    if (std::filesystem::exists(wholeChinese.regular, error) &&
        std::filesystem::exists(wholeChinese.bold, error)) {
        // Added after the cut-down fonts, so it serves only letters they lack, or stands alone
        // where they are absent.
        found.fallbacks.push_back(wholeChinese);
    }
    return found;
}

RenderAssets DefaultRenderAssets() {
    return RenderAssetsFor(assets());
}

}  // namespace zalvoria
