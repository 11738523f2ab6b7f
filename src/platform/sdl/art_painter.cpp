/*
 * Draws SVG pictures through a cache of textures, one for each name and requested pixel size. Draw
 * turns the command's size into pixels, gets the texture from Load, tints it and copies it centred
 * on the command. EndFrame advances the frame counter that Load stamps on entries, and this
 * decides which of them are old enough to drop.
 */
#include "platform/sdl/art_painter.h"

#include <SDL2/SDL_image.h>

#include <cmath>

#include "platform/sdl/cache_trim.h"
#include "platform/sdl/sdl_color.h"

namespace zalvoria {

namespace {
constexpr std::size_t kPicturesKept = 64;
constexpr std::uint64_t kUnusedFrames = 120;
}  // namespace

ArtPainter::ArtPainter(SDL_Renderer* renderer, std::filesystem::path artFolder)
    : renderer_(renderer), artFolder_(std::move(artFolder)) {}

// The renderer is borrowed and must still exist here, since destroying an SDL renderer also frees
// its textures.
ArtPainter::~ArtPainter() {
    for (auto& [key, picture] : pictures_) {
        SDL_DestroyTexture(picture.texture);
    }
}

ArtPainter::Picture* ArtPainter::Load(const std::string& name, int width, int height,
                                      std::string& error) {
    // Keyed by the size asked for, not the size produced, so a picture that came out narrower than
    // its area is still found next time.
    const auto key = std::make_tuple(name, width, height);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    const std::filesystem::path file = artFolder_ / (name + ".svg");
    SDL_RWops* in = SDL_RWFromFile(file.c_str(), "rb");
    if (!in) {
        error = "no picture " + file.string();
        return nullptr;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(in, width, height);
    // SDL_image leaves the stream open after loading an SVG, so it is closed here whether or not
    // that worked.
    SDL_RWclose(in);
    if (!surface) {
        error = "cannot read the picture " + file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The surface's size is copied before the surface is freed; Draw needs it to centre the
    // picture.
    Picture picture{texture, surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!texture) {
        error = "cannot use the picture " + file.string() + ": " + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);  // smooth when turned
    // Map entries stay put when others are added, so the pointer holds until EndFrame drops the
    // entry.
    return &pictures_.emplace(key, picture).first->second;
}

bool ArtPainter::Draw(const DrawCommand& c, const CanvasView& view, std::string& error) {
    const int width = int(std::lround(c.size.x * view.scale));
    const int height = int(std::lround(c.size.y * view.scale));
    // Nothing visible to draw counts as success, and no file is opened for it.
    if (width < 1 || height < 1 || c.color.a <= 0) {
        return true;
    }
    Picture* picture = Load(c.image, width, height, error);
    if (!picture) {
        return false;
    }
    // Commands sharing a texture may differ in colour, and the tint stays on the texture, so it is
    // set before each copy.
    TintTexture(picture->texture, c.color);
    const Vec2 centre = view.ToPixels(c.center);
    // Uses the picture's own size: a square picture in a 200 by 100 area is 100 by 100 and sits in
    // the middle, with 50 pixels free on either side.
    const SDL_Rect to{int(std::lround(centre.x - float(picture->width) / 2)),
                      int(std::lround(centre.y - float(picture->height) / 2)), picture->width,
                      picture->height};
    if (c.rotation == 0.0f) {
        SDL_RenderCopy(renderer_, picture->texture, nullptr, &to);
    } else {
        SDL_RenderCopyEx(renderer_, picture->texture, nullptr, &to, double(c.rotation), nullptr,
                         SDL_FLIP_NONE);
    }
    return true;
}

void ArtPainter::EndFrame() {
    // With more than 64 entries, one last used in frame 1 goes when the counter reaches 122, as 1
    // + 120 is then below it.
    TrimUnused(pictures_, kPicturesKept, ++frame_, kUnusedFrames,
               [](Picture& p) { SDL_DestroyTexture(p.texture); });
}

}  // namespace zalvoria
