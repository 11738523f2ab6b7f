#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/canvas_renderer.h"
#include "platform/sdl/renderer_choice.h"

namespace zalvoria {

// What the window's frames are drawn on, kept from one frame to the next so that a frame only
// draws where it differs from the last one.
//
// - software: SDL's software renderer straight on the window's own pixels (a shared-memory
//   image on X11; no OpenGL is loaded), and only the changed rectangles are sent to the screen.
// - gpu: OpenGL on the graphics card, drawing into a texture the size of the window that is
//   shown whole each frame.
//
// The window must have been made with WindowFlags(kind): changing the kind of a window makes
// SDL destroy and make it again. When the card cannot be used the screen draws in software on
// the same window.
class WindowScreen {
public:
    static Uint32 WindowFlags(RendererKind kind);

    WindowScreen(SDL_Window* window, RendererKind kind);
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    explicit operator bool() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    RendererKind kind() const { return kind_; }
    // How the canvas lies on the window's pixels now.
    CanvasView View() const;

    // Draws `frame` where it changed and shows it; returns what could not be drawn.
    std::vector<std::string> Show(const DrawList& frame, Color background, Color letterbox);
    // Shows again what was drawn last (the window was uncovered); false when it is not kept
    // and the next Show must draw it.
    bool ShowAgain();
    // What was drawn is gone (a new size, textures lost): the next Show draws everything.
    // `everything` also drops the fonts and pictures kept on the card.
    void Lost(bool everything = false);

private:
    bool TargetFits(int width, int height);

    SDL_Window* window_;
    RendererKind kind_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;  // gpu: the kept frame
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unique_ptr<CanvasRenderer> canvas_;
};

}  // namespace zalvoria
