#pragma once

#include <SDL2/SDL_render.h>
#include <SDL2/SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/sdl/canvas_view.h"
#include "platform/sdl/render_assets.h"
#include "platform/services/text_order.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/letters.h"

namespace zalvoria {

// Draws text commands with SDL2_ttf, a glyph at a time, so character spacing, kerning and
// alignment are ours and each glyph is rendered once per font size and reused from then on.
//
// - The text is centred on its area's middle line; alignment places each line in the area's
//   width (or around the centre when the area has no width). "\n" breaks a line; a line wider
//   than the area wraps at its spaces.
// - A command with a fit floor stays on one line: too wide for its area (or, keeping its ink
//   inside, reaching above or below it), it is drawn smaller, down to the floor, and past that
//   only its end is drawn (the last characters that fit).
//   One that breaks below its floor goes on several lines there instead (at its blanks), and
//   gets smaller still only as far as it must to stay inside its area and keep its words
//   whole; a word too wide even then goes on at its letters.
// - Glyph textures are white and take the command's colour and alpha when drawn.
// - Each font (regular, bold, of each face of letters) is opened once, the first time it is
//   needed; sizes are set on the open font. A font that cannot be opened is an error naming the
//   file; nothing is drawn for it.
// - Right-to-left text (Arabic, Hebrew, and a line that mixes it with Latin names and digits) is
//   shaped and laid out in reading order, and each line put in the order it is drawn in as it
//   is placed (text_order.h); both are kept by run, so a text shown frame after frame is worked
//   out once. In a right-to-left language a left-aligned text of its script starts at the right.
// - A command in digit cells puts every glyph in the middle of its cell (DigitCells) with no
//   kerning, and draws the whole text smaller where the face's digits are wider than their
//   cell, so its numbers stand where the layout placed them in every face.
class TextPainter {
public:
    TextPainter(SDL_Renderer* renderer, RenderAssets assets);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool Draw(const DrawCommand& text, const CanvasView& view, std::string& error);
    // The face the following commands are drawn in; the first one where its fonts are missing.
    void SetLetters(Letters letters);
    // Whether the following commands are in a language that reads right to left.
    void SetRightToLeft(bool rightToLeft);
    // The target pixels the command's glyphs cover (turned with the text when it is turned);
    // empty when it draws nothing.
    SDL_Rect Bounds(const DrawCommand& text, const CanvasView& view);
    // The target pixels the command's glyphs put ink on (the outlines of its letters, without
    // the blank above, below and between them); empty when it draws nothing. Not turned.
    SDL_Rect InkBounds(const DrawCommand& text, const CanvasView& view);
    // Whether the chain of fonts draws `ch` (the face of letters in use, then the first face,
    // then each fallback), rather than a missing glyph's box.
    bool HasGlyph(char32_t ch, bool bold);
    // Lets go of the glyphs of sizes no frame has used lately (sizes seen only while something
    // was scaling); call once a frame.
    void EndFrame();

private:
    struct Glyph {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int left = 0;  // where the glyph's pen position lies in its texture, negated
        int top = 0;   // how far below the line's top its texture starts (a fallback's ascent)
        int advance = 0;
        int inkLeft = 0, inkRight = 0, inkTop = 0, inkBottom = 0;  // from the pen, y up
    };
    // One size of one face: its glyphs and line measures.
    struct Size {
        int face = 0;
        bool bold = false;
        int pixels = 0;
        float lineSkip = 0, height = 0, ascent = 0;
        std::uint64_t lastUsed = 0;
        std::map<char32_t, Glyph> glyphs;
    };
    struct Face {
        TTF_Font* font = nullptr;
        int pixels = 0;  // the size the face is set to now
    };
    struct Line {
        std::vector<char32_t> text;  // in reading order
        float width = 0;
        TextDirection direction = TextDirection::leftToRight;  // its paragraph's
    };
    // A glyph where a command puts it, in target pixels.
    struct Placed {
        const Glyph* glyph;
        SDL_Rect to;
    };

    Size* SizeFor(bool bold, int pixels, std::string& error);
    // The size the glyphs of a digit-celled text of `size` are drawn at: `size`, or smaller
    // until the face's widest digit fits its cell.
    Size* DigitCellSize(Size* size, std::string& error);
    bool PlaceInCells(const DrawCommand& c, const CanvasView& view, Size* size,
                      std::vector<Placed>& glyphs, std::string& error);
    TTF_Font* Use(const Size& size);
    // The font at `size` that draws `ch` when the size's own face has not got it: the first
    // face, then each fallback in order (the Chinese face); null when none has it.
    TTF_Font* FallbackFor(const Size& size, char32_t ch);
    // `face` opened from `file` when it is not yet, and set to `pixels`; null when it cannot be
    // opened.
    static TTF_Font* Sized(Face& face, const std::filesystem::path& file, long index, int pixels);
    const Glyph& GlyphOf(Size& size, char32_t ch);
    float Advance(const Size& size, char32_t previous, char32_t ch, float spacing);
    float Width(Size& size, std::u32string_view text, float spacing);
    // `text` with each paragraph shaped (text_order.h), kept by paragraph.
    std::u32string ShapedText(const std::u32string& text);
    // The paragraph's direction, in the language drawn now.
    TextDirection DirectionOf(std::u32string_view paragraph) const;
    // A line in the order it is drawn, kept by line.
    std::u32string VisualLine(const Line& line);
    std::vector<Line> Lines(Size& size, const std::u32string& text, float spacing, float maxWidth);
    // The width of `text` on one line at `size`.
    float OneLineWidth(const DrawCommand& c, Size& size, const std::u32string& text);
    // The size at which `text` fits `areaWidth` on one line, or `floor` pixels when it does
    // not fit above that. Null (with `error`) when a font cannot be had.
    Size* ShrinkToWidth(const DrawCommand& c, float areaWidth, int floor,
                        const std::u32string& text, Size* size, std::string& error);
    // Whether `lines` lines of `text` at `size`, centred on the area's middle as they are
    // placed, keep the ink of their letters inside `areaHeight` (every line taken to reach as
    // high and as low as the text's tallest glyphs do).
    bool InkFitsHeight(Size& size, const std::u32string& text, std::size_t lines, float areaHeight);
    // `size`, or smaller down to `floor` pixels until the ink of `lines` lines of `text` fits
    // `areaHeight` (no height: `size`). Null (with `error`) when a font cannot be had.
    Size* ShrinkToHeight(const DrawCommand& c, float areaHeight, int floor,
                         const std::u32string& text, std::size_t lines, Size* size,
                         std::string& error);
    // The size at which `text` fits the area on one line, not below the command's floor;
    // past the floor `text` loses characters from its front until it fits its width. Null
    // (with `error`) when a font cannot be had.
    Size* FitOneLine(const DrawCommand& c, float areaWidth, float areaHeight, float scale,
                     std::u32string& text, Size* size, std::string& error);
    // Lines wrapped at blanks to `maxWidth`, and a word wider than that at its letters
    // (`splitWord`, when given, says whether one was).
    std::vector<Line> BrokenLines(Size& size, const std::u32string& text, float spacing,
                                  float maxWidth, bool* splitWord = nullptr);
    // For a command that breaks below its floor: the size and `lines` at which `text` fits
    // the area, on one line down to the floor, then on several (smaller still only where they
    // would be too tall). Null (with `error`) when a font cannot be had.
    Size* FitBroken(const DrawCommand& c, float areaWidth, float areaHeight, float scale,
                    const std::u32string& text, Size* size, std::vector<Line>& lines,
                    std::string& error);
    // Lays the command out; false (with `error`) when its font cannot be had. `ascent`, when
    // given, takes the ascent of the size the glyphs were placed at.
    bool Place(const DrawCommand& c, const CanvasView& view, std::vector<Placed>& glyphs,
               std::string& error, float* ascent = nullptr);
    void Release(Size& size);

    SDL_Renderer* renderer_;
    RenderAssets assets_;
    bool ttfReady_ = false;
    std::uint64_t frame_ = 1;
    int face_ = 0;              // the face of letters drawn now
    bool rightToLeft_ = false;  // the language drawn now reads so
    // Paragraphs shaped and lines ordered, by their text (and direction, as the first character
    // of the key); let go of all at once when they grow past a few screens' worth.
    std::unordered_map<std::u32string, std::u32string> shaped_;
    std::unordered_map<std::u32string, std::u32string> visual_;
    std::vector<bool> usable_;                        // whether each face's fonts are there
    std::vector<std::array<Face, 2>> faces_;          // regular, bold, of each face of letters
    std::vector<std::array<Face, 2>> fallbackFaces_;  // the same, of each fallback
    std::map<std::tuple<int, bool, int>, Size> sizes_;
};

}  // namespace zalvoria
