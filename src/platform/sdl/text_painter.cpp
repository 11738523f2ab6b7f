/*
 * Draws text with SDL_ttf from a cache of white glyph textures, kept per face, weight and pixel
 * size and tinted as they are copied. A command's text is decoded and shaped, fitted to its area
 * by shrinking, breaking or cutting, and put in visual order line by line, which gives a list of
 * glyphs with target rectangles. Painting and both kinds of bounds start from that same layout. An
 * open font is shared by its sizes, so the size must be selected before the font is asked for
 * anything. Sizes are trimmed at the end of a frame.
 */
#include "platform/sdl/text_painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/sdl/cache_trim.h"
#include "platform/sdl/pixel_rect.h"
#include "platform/sdl/sdl_color.h"
#include "platform/ui/digit_cells.h"

namespace zalvoria {

namespace {

// Sizes (with their glyphs) kept however long ago they were used, and how many frames an
// extra one may go unused before it is let go.
constexpr std::size_t kSizesKept = 6;
constexpr std::uint64_t kUnusedFrames = 120;
// How many shaped paragraphs and ordered lines are kept before all are let go.
constexpr std::size_t kRunsKept = 512;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The top bits of the first byte tell how many bytes follow; -1 marks a byte that cannot
        // begin a character. C3 A9 has one more byte and gives (3 << 6) | 0x29 = E9.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        bool ok = extra >= 0 && i + std::size_t(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        // After a broken sequence just one byte is skipped, so reading picks up at the next good
        // character. E4 B8 at the end of the text gives two U+FFFD, one for each byte.
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

// Chinese characters and their punctuation: a line may break after each of them.
bool BreaksAfter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF01 && c <= 0xFF60);
}

// Punctuation that closes on what is before it, so no line may begin with it.
bool ClosesOn(char32_t c) {
    return std::u32string_view(
               U"\u3001\u3002\uFF0C\uFF0E\uFF1A\uFF1B\uFF01\uFF1F\uFF09\u300B\u300D\u300F"
               U"\u3011!),.:;?")
               .find(c) != std::u32string_view::npos;
}

// The spacing follows the pixel size, so it has to be worked out again whenever a fit changes the
// size.
float SpacingAt(const DrawCommand& c, int pixels) {
    return c.characterSpacing * kCharacterSpacingUnit * float(pixels);
}

}  // namespace

// `faces_` has at least one entry even when no face is given, so SizeFor can look at index 0
// before it reports the missing font.
TextPainter::TextPainter(SDL_Renderer* renderer, RenderAssets assets)
    : renderer_(renderer),
      assets_(std::move(assets)),
      ttfReady_(TTF_Init() == 0),
      faces_(std::max<std::size_t>(assets_.faces.size(), 1)) {}

// Which faces are installed is looked up on disk once and remembered. Both weights must be there,
// and a value outside the given faces selects the first.
void TextPainter::SetLetters(Letters letters) {
    const auto face = std::size_t(static_cast<int>(letters));
    if (face >= assets_.faces.size()) {
        face_ = 0;
        return;
    }
    // A face whose fonts are not installed is drawn in the first, not left out.
    if (usable_.size() != assets_.faces.size()) {
        usable_.clear();
        for (const RenderAssets::Fonts& fonts : assets_.faces) {
            std::error_code error;
            usable_.push_back(std::filesystem::exists(fonts.regular, error) &&
                              std::filesystem::exists(fonts.bold, error));
        }
    }
    face_ = usable_[face] ? int(face) : 0;
}

void TextPainter::SetRightToLeft(bool rightToLeft) {
    rightToLeft_ = rightToLeft;
}

TextDirection TextPainter::DirectionOf(std::u32string_view paragraph) const {
    return ParagraphDirection(paragraph, rightToLeft_);
}

// Works paragraph by paragraph, since each has a direction of its own, and keeps the line breaks,
// so the paragraphs stay as many as they were. The direction is part of the cache key because the
// shaping is given it too.
std::u32string TextPainter::ShapedText(const std::u32string& text) {
    if (!NeedsOrdering(text)) {
        return text;
    }
    std::u32string out;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        const std::u32string_view paragraph = std::u32string_view(text).substr(start, end - start);
        if (NeedsOrdering(paragraph)) {
            const TextDirection direction = DirectionOf(paragraph);
            std::u32string key(1, direction == TextDirection::rightToLeft ? U'r' : U'l');
            key += paragraph;
            auto it = shaped_.find(key);
            if (it == shaped_.end()) {
                if (shaped_.size() >= kRunsKept) {
                    shaped_.clear();
                }
                it = shaped_.emplace(std::move(key), Shaped(paragraph, direction)).first;
            }
            out += it->second;
        } else {
            out += paragraph;
        }
        if (end < text.size()) {
            out += U'\n';
        }
        start = end + 1;
    }
    return out;
}

// Lines stay in reading order until here, because where they break is decided in that order. The
// result is a copy, so it stays whole when a later line empties the cache.
std::u32string TextPainter::VisualLine(const Line& line) {
    const std::u32string_view text(line.text.data(), line.text.size());
    if (line.direction == TextDirection::leftToRight && !NeedsOrdering(text)) {
        return std::u32string(text);
    }
    std::u32string key(1, line.direction == TextDirection::rightToLeft ? U'r' : U'l');
    key += text;
    auto it = visual_.find(key);
    if (it == visual_.end()) {
        if (visual_.size() >= kRunsKept) {
            visual_.clear();
        }
        it = visual_.emplace(std::move(key), Visual(text, line.direction)).first;
    }
    return it->second;
}

// The order counts: the glyph textures need the renderer still alive, and the fonts have to be
// closed before TTF_Quit shuts the library down.
TextPainter::~TextPainter() {
    for (auto& [key, size] : sizes_) {
        Release(size);
    }
    sizes_.clear();
    for (auto* list : {&faces_, &fallbackFaces_}) {
        for (auto& fonts : *list) {
            for (Face& face : fonts) {
                if (face.font) {
                    TTF_CloseFont(face.font);
                }
            }
        }
    }
    if (ttfReady_) {
        TTF_Quit();
    }
}

void TextPainter::Release(Size& size) {
    for (auto& [ch, glyph] : size.glyphs) {
        if (glyph.texture) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    size.glyphs.clear();
}

// All sizes of a face and weight share one open font, and this switches it to the size wanted, so
// call it before each measurement or render. The font must already be open, as it is for a Size
// from SizeFor. A failed switch is not noted, so the next call tries it again.
TTF_Font* TextPainter::Use(const Size& size) {
    Face& face = faces_[std::size_t(size.face)][size.bold ? 1 : 0];
    if (face.pixels != size.pixels && TTF_SetFontSize(face.font, size.pixels) == 0) {
        face.pixels = size.pixels;
    }
    return face.font;
}

// Finds or makes the entry for the current face and stamps it with this frame, which the trim in
// EndFrame goes by. Null comes with a reason in `error`. Callers hold one Size while asking for
// another, so adding an entry must not move those already in `sizes_`.
TextPainter::Size* TextPainter::SizeFor(bool bold, int pixels, std::string& error) {
    const auto key = std::make_tuple(face_, bold, pixels);
    if (auto it = sizes_.find(key); it != sizes_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!ttfReady_) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return nullptr;
    }
    Face& face = faces_[std::size_t(face_)][bold ? 1 : 0];
    if (!face.font) {
        if (assets_.faces.empty()) {
            error = "no font is given to draw text with";
            return nullptr;
        }
        const RenderAssets::Fonts& fonts = assets_.faces[std::size_t(face_)];
        const std::filesystem::path& file = bold ? fonts.bold : fonts.regular;
        face.font = TTF_OpenFont(file.c_str(), pixels);
        if (!face.font) {
            error = "cannot open the font " + file.string() + ": " + TTF_GetError();
            return nullptr;
        }
        face.pixels = pixels;
    }
    // The entry is added after the font has opened, so a failed opening leaves none behind.
    Size& size = sizes_[key];
    size.face = face_;
    size.bold = bold;
    size.pixels = pixels;
    size.lastUsed = frame_;
    TTF_Font* font = Use(size);
    size.lineSkip = float(TTF_FontLineSkip(font));
    size.height = float(TTF_FontHeight(font));
    size.ascent = float(TTF_FontAscent(font));
    return &size;
}

// Opens the font at its first use; `index` picks a face in a file that holds several. Null means
// the file did not open, and the next call tries again.
TTF_Font* TextPainter::Sized(Face& face, const std::filesystem::path& file, long index,
                             int pixels) {
    if (!face.font) {
        face.font = TTF_OpenFontIndex(file.c_str(), pixels, index);
        if (!face.font) {
            return nullptr;
        }
        face.pixels = pixels;
    }
    if (face.pixels != pixels && TTF_SetFontSize(face.font, pixels) == 0) {
        face.pixels = pixels;
    }
    return face.font;
}

// Looks in the first face, unless the size is already of that one, and then through the fallbacks
// in their order, in the same weight. The result can be null or a font without the character,
// which is why HasGlyph tests it again.
TTF_Font* TextPainter::FallbackFor(const Size& size, char32_t ch) {
    const std::size_t weight = size.bold ? 1 : 0;
    auto has = [ch](TTF_Font* font) { return font && TTF_GlyphIsProvided32(font, Uint32(ch)); };
    TTF_Font* first = nullptr;
    if (size.face != 0 && !assets_.faces.empty()) {
        const RenderAssets::Fonts& fonts = assets_.faces[0];
        first = Sized(faces_[0][weight], size.bold ? fonts.bold : fonts.regular, fonts.index,
                      size.pixels);
        if (has(first)) {
            return first;
        }
    }
    fallbackFaces_.resize(assets_.fallbacks.size());
    for (std::size_t i = 0; i < assets_.fallbacks.size(); ++i) {
        const RenderAssets::Fonts& fonts = assets_.fallbacks[i];
        TTF_Font* font = Sized(fallbackFaces_[i][weight], size.bold ? fonts.bold : fonts.regular,
                               fonts.index, size.pixels);
        if (has(font)) {
            return font;
        }
    }
    return first;  // none has it: the first face draws its box
}

bool TextPainter::HasGlyph(char32_t ch, bool bold) {
    std::string error;
    Size* size = SizeFor(bold, 32, error);
    if (size == nullptr) {
        return false;
    }
    TTF_Font* font = Use(*size);
    if (font && TTF_GlyphIsProvided32(font, Uint32(ch)) != 0) {
        return true;
    }
    TTF_Font* other = FallbackFor(*size, ch);
    return other && TTF_GlyphIsProvided32(other, Uint32(ch)) != 0;
}

// Renders a character once per size and keeps the entry even when no texture came of it, so a
// failing glyph is not tried every frame. Place stores pointers to these glyphs while it asks for
// more, so adding one must not move the others.
const TextPainter::Glyph& TextPainter::GlyphOf(Size& size, char32_t ch) {
    if (auto it = size.glyphs.find(ch); it != size.glyphs.end()) {
        return it->second;
    }
    TTF_Font* font = Use(size);
    Glyph glyph;
    // A sign the face has not (a tick, an arrow) comes from the first face, and a letter no
    // face of ours has (Chinese) from a fallback, on the face's own baseline.
    if (TTF_GlyphIsProvided32(font, Uint32(ch)) == 0) {
        if (TTF_Font* fallback = FallbackFor(size, ch)) {
            // Makes the two baselines meet: with an ascent of 30 in the face and 26 in the
            // fallback, the glyph starts 4 pixels lower.
            glyph.top = TTF_FontAscent(font) - TTF_FontAscent(fallback);
            font = fallback;
        }
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font, Uint32(ch), &minX, &maxX, &minY, &maxY, &glyph.advance) == 0) {
        // A glyph reaching left of its pen position is rendered shifted right by as much.
        glyph.left = std::min(minX, 0);
        glyph.inkLeft = minX;
        glyph.inkRight = maxX;
        glyph.inkTop = maxY;
        glyph.inkBottom = minY;
    }
    if (SDL_Surface* s =
            TTF_RenderGlyph32_Blended(font, Uint32(ch), SDL_Color{255, 255, 255, 255})) {
        glyph.texture = SDL_CreateTextureFromSurface(renderer_, s);
        glyph.width = s->w;
        glyph.height = s->h;
        SDL_FreeSurface(s);
        if (glyph.texture) {
            SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);  // smooth when turned
        }
    }
    return size.glyphs.emplace(ch, glyph).first->second;
}

// Gives the gap before `ch`, not its width: the extra spacing plus the pair's kerning. A
// `previous` of 0 marks the start of a line, which has no gap. The kerning comes from the size's
// own face even when a glyph was taken from a fallback.
float TextPainter::Advance(const Size& size, char32_t previous, char32_t ch, float spacing) {
    if (previous == 0) {
        return 0.0f;
    }
    return spacing + float(TTF_GetFontKerningSizeGlyphs32(Use(size), Uint32(previous), Uint32(ch)));
}

float TextPainter::Width(Size& size, std::u32string_view text, float spacing) {
    float x = 0;
    char32_t previous = 0;
    for (char32_t ch : text) {
        x += Advance(size, previous, ch, spacing) + float(GlyphOf(size, ch).advance);
        previous = ch;
    }
    return x;
}

// Breaks at the line breaks and, when `maxWidth` is above 0, also where the words no longer fit.
// Even an empty text gives one line, which callers count on when they use size() - 1. A word wider
// than the area gets a line of its own and stays too wide; BrokenLines splits such words.
std::vector<TextPainter::Line> TextPainter::Lines(Size& size, const std::u32string& text,
                                                  float spacing, float maxWidth) {
    auto measure = [&](const std::vector<char32_t>& line) {
        return Width(size, std::u32string_view(line.data(), line.size()), spacing);
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        // Words of this paragraph, placed greedily while they fit. A line breaks at a space, or
        // after a Chinese character (never before the punctuation that closes on it).
        const TextDirection direction =
            DirectionOf(std::u32string_view(text).substr(start, end - start));
        Line line;
        line.direction = direction;
        std::size_t i = start;
        bool spaceBefore = false;
        while (i < end) {
            std::size_t wordEnd = i;
            bool atSpace = false;
            // Finds the end of the next piece. 中文。 gives two: 中 alone, then 文。 together, as the
            // full stop may not begin a line.
            while (wordEnd < end) {
                if (text[wordEnd] == U' ') {
                    atSpace = true;
                    break;
                }
                ++wordEnd;
                if (wordEnd < end && BreaksAfter(text[wordEnd - 1]) && !ClosesOn(text[wordEnd])) {
                    break;
                }
            }
            std::vector<char32_t> candidate = line.text;
            if (!candidate.empty() && spaceBefore) {
                candidate.push_back(U' ');
            }
            candidate.insert(candidate.end(), text.begin() + long(i), text.begin() + long(wordEnd));
            const float width = measure(candidate);
            // An empty line takes a word however wide it is; without that test the loop would put
            // off the same word forever.
            if (maxWidth > 0 && width > maxWidth && !line.text.empty()) {
                lines.push_back(std::move(line));
                line = Line{};
                line.direction = direction;
                continue;  // the same word again, on a fresh line
            }
            line.text = std::move(candidate);
            line.width = width;
            // The space is skipped and only remembered, so it is put back if the next word joins
            // this line and disappears if that word starts a new one.
            i = atSpace ? wordEnd + 1 : wordEnd;
            spaceBefore = atSpace;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

float TextPainter::OneLineWidth(const DrawCommand& c, Size& size, const std::u32string& text) {
    float widest = 0;
    for (const Line& line : Lines(size, text, SpacingAt(c, size.pixels), 0)) {
        widest = std::max(widest, line.width);
    }
    return widest;
}

// The next size is guessed from how far the text is too wide: at 40 pixels, 500 wide in an area of
// 400, it tries 32. Each step is at least one pixel, so the loop ends, at the latest at `floor`,
// where the text may still be too wide. A size already at or under the floor comes back unchanged.
TextPainter::Size* TextPainter::ShrinkToWidth(const DrawCommand& c, float areaWidth, int floor,
                                              const std::u32string& text, Size* size,
                                              std::string& error) {
    for (float w = OneLineWidth(c, *size, text); w > areaWidth && size->pixels > floor;
         w = OneLineWidth(c, *size, text)) {
        // Glyph widths do not scale exactly with the size, so step down until it fits.
        const int pixels = size->pixels;
        size = SizeFor(c.bold,
                       std::max(floor, std::min(pixels - 1, int(float(pixels) * areaWidth / w))),
                       error);
        if (!size) {
            return nullptr;
        }
    }
    return size;
}

// Takes the extremes over the whole text, then tests the highest on the first line and the lowest
// on the last, so it can refuse a text whose tall letters are on another line. One line of height
// 40, ascent 30 and ink from 24 above to 8 below the baseline spans -14 to 18 around the middle:
// it fits an area of 37 but not one of 36.
bool TextPainter::InkFitsHeight(Size& size, const std::u32string& text, std::size_t lines,
                                float areaHeight) {
    // How far the glyphs' ink reaches below a line's top, at its highest and its lowest (as
    // InkBounds measures it).
    float highest = 0, lowest = 0;
    bool inked = false;
    for (char32_t ch : text) {
        const Glyph& g = GlyphOf(size, ch);
        if (g.inkRight <= g.inkLeft || g.inkTop <= g.inkBottom) {
            continue;
        }
        const float from = float(g.top) + size.ascent - float(g.inkTop);
        const float to = float(g.top) + size.ascent - float(g.inkBottom);
        highest = inked ? std::min(highest, from) : from;
        lowest = inked ? std::max(lowest, to) : to;
        inked = true;
    }
    if (!inked || lines == 0) {
        return true;
    }
    const float below = size.lineSkip * float(lines - 1);
    const float top = -(below + size.height) / 2;  // the first line's, from the area's middle
    // Half a pixel to spare each way: the lines are placed at whole pixels.
    return top + highest >= -areaHeight / 2 + 0.5f && top + below + lowest <= areaHeight / 2 - 0.5f;
}

// Stops at the floor whether the ink fits or not, and does nothing when the area has no height.
// The number of lines is fixed by the caller, since the text is not wrapped anew here.
TextPainter::Size* TextPainter::ShrinkToHeight(const DrawCommand& c, float areaHeight, int floor,
                                               const std::u32string& text, std::size_t lines,
                                               Size* size, std::string& error) {
    while (areaHeight > 0 && size->pixels > floor &&
           !InkFitsHeight(*size, text, lines, areaHeight)) {
        size = SizeFor(c.bold, size->pixels - 1, error);
        if (!size) {
            return nullptr;
        }
    }
    return size;
}

// Shrinks to the width, then to the height if asked, and when the text is still too wide drops
// characters from its beginning. So `text` may come back shorter, with its end kept. The area's
// width must be above 0.
TextPainter::Size* TextPainter::FitOneLine(const DrawCommand& c, float areaWidth, float areaHeight,
                                           float scale, std::u32string& text, Size* size,
                                           std::string& error) {
    auto width = [&] { return OneLineWidth(c, *size, text); };
    const int floor = std::max(1, int(std::lround(c.fitFloor * scale)));
    size = ShrinkToWidth(c, areaWidth, floor, text, size, error);
    if (!size) {
        return nullptr;
    }
    if (c.keepInkInside) {
        const auto lines = std::size_t(std::count(text.begin(), text.end(), U'\n')) + 1;
        size = ShrinkToHeight(c, areaHeight, floor, text, lines, size, error);
        if (!size) {
            return nullptr;
        }
    }
    if (width() <= areaWidth) {
        return size;
    }
    if (text.find(U'\n') == std::u32string::npos) {
        // The longest end that fits, measured once from the last character back.
        const float spacing = SpacingAt(c, size->pixels);
        // The text cannot be empty here, as an empty one has width 0 and has already fitted. The
        // last character is kept even when it alone is too wide.
        std::size_t start = text.size() - 1;
        float w = float(GlyphOf(*size, text[start]).advance);
        while (start > 0) {
            const float wider = w + float(GlyphOf(*size, text[start - 1]).advance) +
                                Advance(*size, text[start - 1], text[start], spacing);
            if (wider > areaWidth) {
                break;
            }
            w = wider;
            --start;
        }
        text.erase(0, start);
        return size;
    }
    // With several paragraphs the widest may not be the first, so the width is measured again
    // after each character dropped.
    while (text.size() > 1 && width() > areaWidth) {
        text.erase(0, 1);
    }
    return size;
}

namespace {

// How far below its floor a text may shrink to keep a word whole.
constexpr float kWordFloorShare = 0.7f;

// A mark that sits on the letter before it (the combining diacritics): never the start of a line.
bool Combining(char32_t ch) {
    return (ch >= 0x0300 && ch <= 0x036f) || (ch >= 0x1ab0 && ch <= 0x1aff) ||
           (ch >= 0x1dc0 && ch <= 0x1dff) || (ch >= 0x20d0 && ch <= 0x20ff) ||
           (ch >= 0xfe20 && ch <= 0xfe2f);
}

}  // namespace

// `maxWidth` must be above 0: Lines takes 0 as no limit, but here it would split every line that
// has a width. Five letters of 10 pixels in an area of 25 become lines of 20, 20 and 10.
std::vector<TextPainter::Line> TextPainter::BrokenLines(Size& size, const std::u32string& text,
                                                        float spacing, float maxWidth,
                                                        bool* splitWord) {
    std::vector<Line> lines = Lines(size, text, spacing, maxWidth);
    if (splitWord) {
        *splitWord = false;
    }
    // A word wider than the area on its own goes on at its letters.
    std::vector<Line> out;
    for (Line& line : lines) {
        if (line.width <= maxWidth) {
            out.push_back(std::move(line));
            continue;
        }
        if (splitWord) {
            *splitWord = true;
        }
        Line piece;
        piece.direction = line.direction;
        char32_t previous = 0;
        for (char32_t ch : line.text) {
            const float step =
                Advance(size, previous, ch, spacing) + float(GlyphOf(size, ch).advance);
            // A piece keeps at least one letter, and a combining mark stays with its letter even
            // when the line then gets too wide.
            if (!piece.text.empty() && !Combining(ch) && piece.width + step > maxWidth) {
                out.push_back(std::move(piece));
                piece = Line{};
                piece.direction = line.direction;
                previous = 0;
                piece.width = float(GlyphOf(size, ch).advance);
            } else {
                piece.width += step;
            }
            piece.text.push_back(ch);
            previous = ch;
        }
        out.push_back(std::move(piece));
    }
    return out;
}

TextPainter::Size* TextPainter::FitBroken(const DrawCommand& c, float areaWidth, float areaHeight,
                                          float scale, const std::u32string& text, Size* size,
                                          std::vector<Line>& lines, std::string& error) {
    const auto widest = [&](const std::vector<Line>& ls) {
        float w = 0;
        for (const Line& line : ls) {
            w = std::max(w, line.width);
        }
        return w;
    };
    // Captures `size` by reference, so it follows each change of size below.
    const auto tall = [&](const std::vector<Line>& ls) {
        return size->lineSkip * float(ls.size() - 1) + size->height;
    };
    const int floor = std::max(1, int(std::lround(c.fitFloor * scale)));
    // On one line, smaller and smaller down to the floor.
    size = ShrinkToWidth(c, areaWidth, floor, text, size, error);
    if (!size) {
        return nullptr;
    }
    lines = Lines(*size, text, SpacingAt(c, size->pixels), 0);
    if (widest(lines) <= areaWidth) {
        if (!c.keepInkInside) {
            return size;
        }
        Size* fitted = ShrinkToHeight(c, areaHeight, floor, text, lines.size(), size, error);
        // The widths in `lines` belong to the size they were measured at, so a smaller size needs
        // them anew.
        if (fitted && fitted != size) {
            lines = Lines(*fitted, text, SpacingAt(c, fitted->pixels), 0);
        }
        return fitted;
    }
    // Then broken into lines at their blanks, and smaller again where the lines would leave the
    // area, or where a word alone is too wide for it (down to a part of the floor: past that a
    // long word goes on at its letters).
    const int wordFloor = std::max(1, int(float(floor) * kWordFloorShare));
    // Each round breaks the text anew, one pixel smaller. Too many lines for the height can push
    // the size below the word floor, down to 1 pixel, where it stops whatever the result.
    for (;;) {
        bool splitWord = false;
        lines = BrokenLines(*size, text, SpacingAt(c, size->pixels), areaWidth, &splitWord);
        const bool fits =
            tall(lines) <= areaHeight && widest(lines) <= areaWidth &&
            (!c.keepInkInside || InkFitsHeight(*size, text, lines.size(), areaHeight));
        if ((fits && (!splitWord || size->pixels <= wordFloor)) || size->pixels <= 1) {
            return size;
        }
        size = SizeFor(c.bold, size->pixels - 1, error);
        if (!size) {
            return nullptr;
        }
    }
}

// Lays out a command as glyphs with target rectangles, not yet turned. True with an empty list can
// mean there is nothing to show (a size under one pixel, or a clear colour); false comes with
// `error`. The pointers in `glyphs` lead into the size cache, so use them before EndFrame trims
// it.
bool TextPainter::Place(const DrawCommand& c, const CanvasView& view, std::vector<Placed>& glyphs,
                        std::string& error, float* ascent) {
    glyphs.clear();
    const int pixels = int(std::lround(c.fontSize * view.scale));
    if (pixels < 1 || c.color.a <= 0) {
        return true;
    }
    Size* size = SizeFor(c.bold, pixels, error);
    if (!size) {
        return false;
    }
    if (c.digitCells) {
        return PlaceInCells(c, view, size, glyphs, error);
    }
    const float areaWidth = c.size.x * view.scale;
    std::u32string text = ShapedText(Decode(c.text));
    const bool oneLine = c.fitFloor > 0 && areaWidth > 0;
    if (oneLine && !c.breakBelowFloor) {
        size = FitOneLine(c, areaWidth, c.size.y * view.scale, view.scale, text, size, error);
        if (!size) {
            return false;
        }
    }
    std::vector<Line> lines;
    if (oneLine && c.breakBelowFloor) {
        size = FitBroken(c, areaWidth, c.size.y * view.scale, view.scale, text, size, lines, error);
        if (!size) {
            return false;
        }
    }
    if (ascent) {
        *ascent = size->ascent;
    }
    const float spacing = SpacingAt(c, size->pixels);
    if (lines.empty()) {
        // Text without a fit wraps at the area's width, or not at all when the area has none. Text
        // from FitOneLine breaks only at its own line breaks.
        lines = Lines(*size, text, spacing, oneLine ? 0 : areaWidth);
    }

    const Vec2 centre = view.ToPixels(c.center);
    // Three lines with a skip of 24 and a height of 22 are 70 tall, so the first starts 35 above
    // the centre.
    float y = centre.y - (size->lineSkip * float(lines.size() - 1) + size->height) / 2;
    for (const Line& line : lines) {
        // Drawn from left to right, with the kerning of the pairs as they stand then.
        const std::u32string drawn = VisualLine(line);
        // Reordering makes new neighbours and so other kerning, which is why such a line is
        // measured again.
        const bool reordered =
            !std::equal(drawn.begin(), drawn.end(), line.text.begin(), line.text.end());
        const float width = reordered ? Width(*size, drawn, spacing) : line.width;
        TextAlign alignment = c.alignment;
        if (alignment == TextAlign::left && rightToLeft_ &&
            line.direction == TextDirection::rightToLeft) {
            alignment = TextAlign::right;  // where its reading starts
        }
        float x = alignment == TextAlign::left    ? centre.x - areaWidth / 2
                  : alignment == TextAlign::right ? centre.x + areaWidth / 2 - width
                                                  : centre.x - width / 2;
        char32_t previous = 0;
        for (char32_t ch : drawn) {
            x += Advance(*size, previous, ch, spacing);
            previous = ch;
            const Glyph& g = GlyphOf(*size, ch);
            if (g.texture) {
                // Each glyph is rounded from the exact pen position, which itself stays unrounded,
                // so the errors do not add up along the line.
                glyphs.push_back({&g, SDL_Rect{int(std::lround(x)) + g.left,
                                               int(std::lround(y)) + g.top, g.width, g.height}});
            }
            x += float(g.advance);
        }
        y += size->lineSkip;
    }
    return true;
}

// Tests all ten digits, not just those in the text, so the size stays the same as a number
// changes. With a cell of 20 pixels and a widest digit of 25, a size of 40 becomes 32; up to half
// a pixel too wide is let pass.
TextPainter::Size* TextPainter::DigitCellSize(Size* size, std::string& error) {
    constexpr DigitCells cells;
    const float cell = cells.digit * float(size->pixels);
    float widest = 0;
    for (char32_t d = U'0'; d <= U'9'; ++d) {
        widest = std::max(widest, float(GlyphOf(*size, d).advance));
    }
    if (widest <= cell + 0.5f) {
        return size;
    }
    return SizeFor(size->bold, std::max(1, int(float(size->pixels) * cell / widest)), error);
}

// A cell's width comes from the character and the full size, not from the glyph's own advance, so
// one digit in place of another does not shift its neighbours. Nothing is shaped, wrapped or
// shrunk to the area here.
bool TextPainter::PlaceInCells(const DrawCommand& c, const CanvasView& view, Size* size,
                               std::vector<Placed>& glyphs, std::string& error) {
    constexpr DigitCells cells;
    const float em = float(size->pixels);
    const float spacing = SpacingAt(c, size->pixels);
    Size* drawn = DigitCellSize(size, error);
    if (!drawn) {
        return false;
    }
    const std::u32string text = Decode(c.text);
    float width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += cells.Of(text[i]) * em + (i + 1 < text.size() ? spacing : 0.0f);
    }
    const float areaWidth = c.size.x * view.scale;
    const Vec2 centre = view.ToPixels(c.center);
    float x = c.alignment == TextAlign::left    ? centre.x - areaWidth / 2
              : c.alignment == TextAlign::right ? centre.x + areaWidth / 2 - width
                                                : centre.x - width / 2;
    // A smaller glyph keeps the baseline of the full size.
    const int fullAscent = TTF_FontAscent(Use(*size));
    // The two sizes share one open font, so the full ascent has to be read before this switches
    // it. Ascents of 36 and 29 move the smaller glyphs down by 7.
    const int drawnAscent = TTF_FontAscent(Use(*drawn));
    const float top = centre.y - size->height / 2 + float(fullAscent - drawnAscent);
    for (const char32_t ch : text) {
        const float cell = cells.Of(ch) * em;
        const Glyph& g = GlyphOf(*drawn, ch);
        if (g.texture) {
            const float at = x + (cell - float(g.advance)) / 2;
            glyphs.push_back({&g, SDL_Rect{int(std::lround(at)) + g.left,
                                           int(std::lround(top)) + g.top, g.width, g.height}});
        }
        x += cell + spacing;
    }
    return true;
}

bool TextPainter::Draw(const DrawCommand& c, const CanvasView& view, std::string& error) {
    std::vector<Placed> glyphs;
    if (!Place(c, view, glyphs, error)) {
        return false;
    }
    const Vec2 centre = view.ToPixels(c.center);
    for (const Placed& p : glyphs) {
        // The texture is shared by all uses of the glyph and still carries the tint of the last
        // one, so it is set before each copy.
        TintTexture(p.glyph->texture, c.color);
        if (c.rotation == 0.0f) {
            SDL_RenderCopy(renderer_, p.glyph->texture, nullptr, &p.to);
        } else {
            // SDL counts the pivot from the corner of the glyph's rectangle, so each glyph gets
            // its own offset to the one centre and the text turns as a whole.
            const SDL_Point pivot{int(std::lround(centre.x)) - p.to.x,
                                  int(std::lround(centre.y)) - p.to.y};
            SDL_RenderCopyEx(renderer_, p.glyph->texture, nullptr, &p.to, double(c.rotation),
                             &pivot, SDL_FLIP_NONE);
        }
    }
    return true;
}

// Covers the glyphs' whole textures, which can be larger than their ink. A failed layout gives an
// empty box, and its error is dropped.
SDL_Rect TextPainter::Bounds(const DrawCommand& c, const CanvasView& view) {
    std::vector<Placed> glyphs;
    std::string error;
    PixelRect box;
    if (!Place(c, view, glyphs, error)) {
        return box.ToSdl();
    }
    for (const Placed& p : glyphs) {
        box = box.Union(PixelRect::Of(p.to));
    }
    if (c.rotation != 0.0f && !box.Empty()) {
        const Vec2 centre = view.ToPixels(c.center);
        // Rounded as in Draw, so the turned box and the turned glyphs share a pivot.
        const Vec2 pivot{std::round(centre.x), std::round(centre.y)};
        box = box.TurnedAbout(pivot, c.rotation);
    }
    return box.ToSdl();
}

SDL_Rect TextPainter::InkBounds(const DrawCommand& c, const CanvasView& view) {
    std::vector<Placed> glyphs;
    std::string error;
    PixelRect box;
    float ascent = 0;
    if (!Place(c, view, glyphs, error, &ascent)) {
        return box.ToSdl();
    }
    for (const Placed& p : glyphs) {
        const Glyph& g = *p.glyph;
        if (g.inkRight <= g.inkLeft || g.inkTop <= g.inkBottom) {
            continue;
        }
        // Placing added `left`, so taking it off gives the pen position that `inkLeft` is measured
        // from.
        const int pen = p.to.x - g.left;
        const int baseline = p.to.y + int(std::lround(ascent));
        box = box.Union(PixelRect::Of(SDL_Rect{pen + g.inkLeft, baseline - g.inkTop,
                                               g.inkRight - g.inkLeft, g.inkTop - g.inkBottom}));
    }
    return box.ToSdl();
}

// Call it once per frame, after the drawing. The count goes up before the trim, so sizes used in
// the frame just drawn are one frame old by then.
void TextPainter::EndFrame() {
    TrimUnused(sizes_, kSizesKept, ++frame_, kUnusedFrames, [this](Size& s) { Release(s); });
}

}  // namespace zalvoria
