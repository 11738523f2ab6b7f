/*
 * Renders a frame off screen and encodes it as PNG in memory before touching the disk.
 * WritePngShot draws onto a surface through a software renderer, stops if the drawing reported
 * problems, then lets SDL_image write into a PngBytes by way of the stream from OpenPngBytes. The
 * finished bytes go to the file in one call.
 */
#include "platform/sdl/png_shot.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <memory>

#include "platform/sdl/canvas_renderer.h"
#include "platform/services/file_write.h"

namespace zalvoria {

namespace {

// An SDL stream that collects what is written to it, so the PNG is made in memory and reaches
// the disk whole or not at all.
struct PngBytes {
    std::string bytes;
    // Where the next write goes; a seek may put it past the end of `bytes`.
    std::size_t at = 0;
};

// The stream keeps a pointer to `out`, so `out` must outlive it and stay in place. Null when SDL
// cannot allocate the stream.
SDL_RWops* OpenPngBytes(PngBytes& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<PngBytes*>(self->hidden.unknown.data1)->bytes.size());
    };
    rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
        auto& o = *static_cast<PngBytes*>(self->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? Sint64(o.at)
                                                    : Sint64(o.bytes.size());
        if (base + offset < 0) {
            return SDL_SetError("seek before the start");
        }
        o.at = std::size_t(base + offset);
        return Sint64(o.at);
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& o = *static_cast<PngBytes*>(self->hidden.unknown.data1);
        const std::size_t n = size * count;
        // Grows just when the write passes the end: 4 bytes at 10 in an 8-byte buffer make 14,
        // with zeros in the gap, while a write after seeking back replaces bytes in place.
        if (o.bytes.size() < o.at + n) {
            o.bytes.resize(o.at + n);
        }
        std::memcpy(o.bytes.data() + o.at, data, n);
        o.at += n;
        return count;
    };
    // Frees the stream alone; the bytes belong to the caller.
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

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
        // The inner scope ends the renderer before the surface it draws on is encoded.
        std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(
            SDL_CreateSoftwareRenderer(surface.get()), SDL_DestroyRenderer);
        if (!renderer) {
            error = std::string("cannot draw the picture: ") + SDL_GetError();
            return false;
        }
        CanvasRenderer canvas(renderer.get(), assets);
        problems = canvas.Draw(frame, background, CanvasView{}, background);
        // Runs drawing commands SDL may still hold queued, so the surface is complete before it is
        // read.
        SDL_RenderPresent(renderer.get());
    }
    if (!problems.empty()) {
        error = problems.front();
        for (std::size_t i = 1; i < problems.size(); ++i) {
            error += "; " + problems[i];
        }
        return false;
    }
    PngBytes png;
    SDL_RWops* out = OpenPngBytes(png);
    // The 1 makes SDL_image close the stream, which frees it; png.bytes stays for the write below.
    if (out == nullptr || IMG_SavePNG_RW(surface.get(), out, 1) != 0) {
        error = std::string("cannot make the PNG: ") + IMG_GetError();
        return false;
    }
    return WriteWholeFile(file, png.bytes, error);
}

}  // namespace zalvoria
