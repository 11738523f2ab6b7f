#pragma once

#include <SDL2/SDL_render.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/canvas_view.h"
#include "platform/ui/draw_list.h"

namespace zalvoria {

// Draws image commands: the game's SVG pictures (artFolder/<name>.svg), rasterised by
// SDL2_image at the pixel size they are shown at, kept per size, fitted into the command's area
// without stretching and tinted by its colour (white keeps the picture's colours).
// A picture that is missing or cannot be read is an error naming the file.
class ArtPainter {
public:
    ArtPainter(SDL_Renderer* renderer, std::filesystem::path artFolder);
    ~ArtPainter();
    ArtPainter(const ArtPainter&) = delete;
    ArtPainter& operator=(const ArtPainter&) = delete;

    bool Draw(const DrawCommand& image, const CanvasView& view, std::string& error);
    // Lets go of sizes no frame has used lately; call once a frame.
    void EndFrame();

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    Picture* Load(const std::string& name, int width, int height, std::string& error);

    SDL_Renderer* renderer_;
    std::filesystem::path artFolder_;
    std::uint64_t frame_ = 1;
    std::map<std::tuple<std::string, int, int>, Picture> pictures_;
};

}  // namespace zalvoria
