/*
 * Draws frames on one window in either of two ways and keeps the last one, so that a later frame
 * redraws only what differs. Show has the CanvasRenderer update the kept picture: in software that
 * is the window's own surface, on the card a texture that is then copied whole and presented.
 * ShowAgain repeats the kept picture without drawing, and Lost makes the canvas forget it. View
 * and Show use the renderer unchecked, so test the object for true after building it.
 */
#include "platform/sdl/window_screen.h"

namespace zalvoria {

namespace {

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // The window's pixels themselves, not a texture of some other renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Replaces the "opengl" hint the constructor may have set before a failed try; with index -1
    // SDL follows this hint when it picks a driver.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

Uint32 WindowScreen::WindowFlags(RendererKind kind) {
    return kind == RendererKind::gpu ? SDL_WINDOW_OPENGL : 0;
}

WindowScreen::WindowScreen(SDL_Window* window, RendererKind kind) : window_(window), kind_(kind) {
    if (kind_ == RendererKind::gpu) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer_ = SDL_CreateRenderer(
            window, -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    }
    // Reached for the software kind and also when OpenGL gave no renderer. Correcting kind_ here
    // sends Show and ShowAgain down the software path.
    if (!renderer_) {
        kind_ = RendererKind::software;
        renderer_ = SoftwareRenderer(window);
    }
    if (renderer_) {
        canvas_ = std::make_unique<CanvasRenderer>(renderer_);
    }
}

WindowScreen::~WindowScreen() {
    // The canvas was built on the renderer, and SDL_DestroyRenderer frees the renderer's textures,
    // so the canvas and the target must go first.
    canvas_.reset();
    if (target_) {
        SDL_DestroyTexture(target_);
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
}

CanvasView WindowScreen::View() const {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return FitCanvas(width, height);
}

// Makes the kept texture match the output size. A new texture has undefined content, so the canvas
// must forget its last frame and draw whole. After a failed creation target_ is null, and the next
// call tries again.
bool WindowScreen::TargetFits(int width, int height) {
    if (target_ && targetWidth_ == width && targetHeight_ == height) {
        return true;
    }
    if (target_) {
        SDL_DestroyTexture(target_);
    }
    target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                width, height);
    targetWidth_ = width;
    targetHeight_ = height;
    canvas_->Forget();
    return target_ != nullptr;
}

std::vector<std::string> WindowScreen::Show(const DrawList& frame, Color background,
                                            Color letterbox) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const CanvasView view = FitCanvas(width, height);
    if (kind_ == RendererKind::software) {
        std::vector<std::string> problems = canvas_->Update(frame, background, view, letterbox);
        // SDL may queue drawing commands; without the flush the surface could be sent before they
        // have reached it.
        SDL_RenderFlush(renderer_);
        const std::vector<SDL_Rect>& parts = canvas_->drawn();
        SDL_UpdateWindowSurfaceRects(window_, parts.data(), int(parts.size()));
        return problems;
    }
    std::vector<std::string> problems;
    if (TargetFits(width, height) && SDL_SetRenderTarget(renderer_, target_) == 0) {
        problems = canvas_->Update(frame, background, view, letterbox);
        // The window must be the target again before the copy, because a texture cannot be drawn
        // onto itself.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    } else {
        // No texture to keep the frame in: every frame is drawn whole.
        canvas_->Forget();
        problems = canvas_->Update(frame, background, view, letterbox);
    }
    SDL_RenderPresent(renderer_);
    return problems;
}

bool WindowScreen::ShowAgain() {
    if (kind_ == RendererKind::software) {
        return SDL_UpdateWindowSurface(window_) == 0;
    }
    if (!target_) {
        canvas_->Forget();
        return false;
    }
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

void WindowScreen::Lost(bool everything) {
    if (everything) {
        // A fresh canvas remembers nothing, and with target_ null the next TargetFits makes a new
        // texture.
        canvas_ = std::make_unique<CanvasRenderer>(renderer_);
        if (target_) {
            SDL_DestroyTexture(target_);
            target_ = nullptr;
        }
        return;
    }
    canvas_->Forget();
}

}  // namespace zalvoria
