#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/renderer_choice.h"

namespace zalvoria {

class Engine;

struct WindowOptions {
    std::string title = "Zalvoria";
    // How to draw; chosen by what the machine has when not given (see ChooseRenderer).
    std::optional<RendererKind> renderer;
    // Where the window keeps the size the player gave it and what the renderer probe found;
    // nothing is kept when empty.
    std::filesystem::path settingsFolder;
    // The game's own program, started once with --probe-renderer to ask OpenGL what it runs
    // on; without it a card device is taken at its word.
    std::filesystem::path program;
    // Full screen (--fullscreen) or in a window (--windowed); without either, as the player
    // last left it, else full screen where the window would be small (see OpensFullscreen).
    std::optional<bool> fullscreen;
    // The window's icon (a picture SDL2_image reads); none when empty or unreadable.
    std::filesystem::path icon;
};

// Opens the resizable portrait window (once: it is never made again), scales the reference
// canvas to fit it, and runs the engine's frames until the window closes or the game quits.
//
// - The window opens at the size the player last gave it, or at a portrait size that fits the
//   display's usable area; full screen as OpensFullscreen says. F11 (or Alt+Enter) goes full
//   screen and back, and the choice is kept for the next start.
// - Pointer (mouse, touch) and the keyboard's digits, ".", Backspace, Return and Escape reach
//   the engine's input.
// - A frame is drawn only when something changed, and then only where it changed. While
//   nothing moves the loop sleeps until an event, the first due timer or a WakeFrameLoop().
//
// Returns the process exit status; prints one "error:" line and returns 2 when no window can be
// opened (no display: SDL's memory-only drivers count only when SDL_VIDEODRIVER asks for them).
int RunWindow(Engine& engine, const WindowOptions& options = {});
// Why no window can be opened here (no display), as one line; nothing when one can be.
std::optional<std::string> SdlDisplayProblem();

// Says on screen that the game is open already on this data folder (a message box over the
// desktop); nothing when there is no display to show it on.
void SdlShowAlreadyRunning();

// The same with only a title of its own (the samples' windows).
int RunWindow(Engine& engine, const std::string& title);

}  // namespace zalvoria
