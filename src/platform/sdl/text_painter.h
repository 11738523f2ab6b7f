#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/canvas_view.h"
#include "platform/sdl/render_assets.h"
#include "platform/ui/draw_list.h"

namespace zalvoria {

// Draws text commands with SDL2_ttf, a glyph at a time, so character spacing, kerning and
// alignment are ours and each glyph is rendered once per font size and reused from then on.
//
// - The text is centred on its area's middle line; alignment places each line in the area's
//   width (or around the centre when the area has no width). "\n" breaks a line; a line wider
//   than the area wraps at its spaces.
// - A command with a fit floor stays on one line: too wide for its area, it is drawn smaller,
//   down to the floor, and past that only its end is drawn (the last characters that fit).
// - Glyph textures are white and take the command's colour and alpha when drawn.
// - A font that cannot be opened is an error naming the file; nothing is drawn for it.
class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, RenderAssets assets);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool Draw(const DrawCommand& text, const CanvasView& view, std::string& error);
    // Lets go of fonts and glyphs no frame has used lately (sizes seen only while something
    // was scaling); call once a frame.
    void EndFrame();

private:
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int left = 0;  // where the glyph's pen position lies in its texture, negated
        int advance = 0;
    };
    struct Font {
        TTF_Font* font = nullptr;
        std::uint64_t lastUsed = 0;
        std::map<char32_t, Glyph> glyphs;
    };
    struct Line {
        std::vector<char32_t> text;
        float width = 0;
    };

    Font* OpenFont(bool bold, int pixels, std::string& error);
    const Glyph& GlyphOf(Font& font, char32_t ch);
    float Advance(Font& font, char32_t previous, char32_t ch, float spacing);
    std::vector<Line> Lines(Font& font, const std::u32string& text, float spacing, float maxWidth);
    // The size (and the font) at which `text` fits `areaWidth` on one line, not below the
    // command's floor; past the floor `text` loses characters from its front until it fits.
    bool FitOneLine(const DrawCommand& c, float areaWidth, float scale, std::u32string& text,
                    int& pixels, Font*& font, std::string& error);
    void Release(Font& font);

    SDL_Renderer* renderer_;
    RenderAssets assets_;
    bool ttfReady_ = false;
    std::uint64_t frame_ = 1;
    std::map<std::tuple<bool, int>, Font> fonts_;
};

}  // namespace zalvoria
