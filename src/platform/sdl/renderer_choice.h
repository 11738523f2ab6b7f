#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zalvoria {

// How the window draws: through OpenGL on the graphics card, or on the CPU straight into the
// window's own pixels. Where OpenGL has no card under it, Mesa emulates it on the CPU, which
// costs far more memory and time than drawing on the CPU directly.
enum class RendererKind { gpu, software };

std::optional<RendererKind> ParseRendererKind(std::string_view name);  // "gpu", "software"
const char* RendererName(RendererKind kind);

// What tells, without loading OpenGL, whether it could run on a card.
struct GraphicsSigns {
    std::string videoDriver;      // SDL's: "x11", "wayland", "dummy", ...
    std::string display;          // which screen: $DISPLAY or $WAYLAND_DISPLAY
    bool softwareForced = false;  // LIBGL_ALWAYS_SOFTWARE asks Mesa for the CPU
    std::string devices;          // the card device nodes found (/dev/dri/renderD*, nvidia)

    // What a probe's answer holds for.
    std::string Key() const;
};
GraphicsSigns ReadGraphicsSigns(std::string videoDriver,
                                const std::function<const char*(const char*)>& getenv,
                                const std::filesystem::path& devices = "/dev");

// The renderer to use:
// 1. the one asked for (--renderer);
// 2. software where OpenGL cannot be on a card: no card device, software forced, or a video
//    driver without OpenGL (memory-only windows);
// 3. the answer kept in `cacheFile` for these signs;
// 4. the probe's answer, kept in `cacheFile` (when one is given) for next time; software when
//    the probe cannot tell.
RendererKind ChooseRenderer(std::optional<RendererKind> asked, const GraphicsSigns& signs,
                            const std::filesystem::path& cacheFile,
                            const std::function<std::optional<RendererKind>()>& probe);

}  // namespace zalvoria
