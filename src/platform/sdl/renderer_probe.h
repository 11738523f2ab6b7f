#pragma once

#include <filesystem>
#include <optional>

#include "platform/sdl/renderer_choice.h"

namespace zalvoria {

// Asking OpenGL what it runs on loads the very libraries a software window avoids, so it is
// asked in a short-lived child process: the game itself, started with this one flag.
inline constexpr const char* kRendererProbeFlag = "--probe-renderer";

// Runs `program --probe-renderer` and reads its answer; nothing when it gives none within
// `timeoutMs` (it is then stopped) or cannot be started.
std::optional<RendererKind> ProbeRendererInChild(const std::filesystem::path& program,
                                                 int timeoutMs = 5000);

// The child's side: opens a hidden OpenGL window and prints "gpu NAME" or "software NAME" (NAME
// being what OpenGL says it runs on), or "software none" when OpenGL cannot start. Returns the
// process exit status.
int RunRendererProbe();

// The answer of a probe's output line; nothing for anything else.
std::optional<RendererKind> ReadProbeAnswer(const std::string& line);

// Whether an OpenGL renderer name is Mesa's (or another) emulation on the CPU.
bool IsCpuRenderer(const std::string& name);

}  // namespace zalvoria
