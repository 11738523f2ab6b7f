#include "platform/sdl/png_shot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <memory>

#include "platform/sdl/canvas_renderer.h"

namespace zalvoria {

bool WritePngShot(const DrawList& frame, Color background, const std::filesystem::path& file,
                  std::string& error, const RenderAssets& assets) {
    const int width = int(kCanvasSize.x), height = int(kCanvasSize.y);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    if (!surface) {
        error = std::string("cannot make the picture: ") + SDL_GetError();
        return false;
    }
    std::vector<std::string> problems;
    {
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
            SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
        if (!renderer) {
            error = std::string("cannot draw the picture: ") + SDL_GetError();
            return false;
        }
        CanvasRenderer canvas(renderer.get(), assets);
        problems = canvas.Draw(frame, background, CanvasView{}, background);
        SDL_RenderPresent(renderer.get());
    }
    if (!problems.empty()) {
        error = problems.front();
        for (std::size_t i = 1; i < problems.size(); ++i) {
            error += "; " + problems[i];
        }
        return false;
    }
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace zalvoria
