#include "platform/sdl/text_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/cache_trim.h"
#include "platform/sdl/sdl_color.h"

namespace zalvoria {

namespace {

// Fonts (with their glyphs) kept however long ago they were used, and how many frames an
// extra one may go unused before it is let go.
constexpr std::size_t kFontsKept = 6;
constexpr std::uint64_t kUnusedFrames = 120;

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string Decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        bool ok = extra >= 0 && i + std::size_t(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(ok ? cp : U'\uFFFD');
        i += ok ? std::size_t(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, RenderAssets assets)
    : renderer_(renderer), assets_(std::move(assets)), ttfReady_(TTF_Init() == 0) {}

TextPainter::~TextPainter() {
    for (auto& [key, font] : fonts_) {
        Release(font);
    }
    fonts_.clear();
    if (ttfReady_) {
        TTF_Quit();
    }
}

void TextPainter::Release(Font& font) {
    for (auto& [ch, glyph] : font.glyphs) {
        if (glyph.texture) {
            SDL_DestroyTexture(glyph.texture);
        }
    }
    font.glyphs.clear();
    if (font.font) {
        TTF_CloseFont(font.font);
    }
    font.font = nullptr;
}

TextPainter::Font* TextPainter::OpenFont(bool bold, int pixels, std::string& error) {
    const auto key = std::make_tuple(bold, pixels);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (!ttfReady_) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return nullptr;
    }
    const std::filesystem::path& file = bold ? assets_.boldFont : assets_.regularFont;
    TTF_Font* font = TTF_OpenFont(file.c_str(), pixels);
    if (!font) {
        error = "cannot open the font " + file.string() + ": " + TTF_GetError();
        return nullptr;
    }
    Font& entry = fonts_[key];
    entry.font = font;
    entry.lastUsed = frame_;
    return &entry;
}

const TextPainter::Glyph& TextPainter::GlyphOf(Font& font, char32_t ch) {
    if (auto it = font.glyphs.find(ch); it != font.glyphs.end()) {
        return it->second;
    }
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font.font, Uint32(ch), &minX, &maxX, &minY, &maxY, &glyph.advance) ==
        0) {
        // A glyph reaching left of its pen position is rendered shifted right by as much.
        glyph.left = std::min(minX, 0);
    }
    if (SDL_Surface* s =
            TTF_RenderGlyph32_Blended(font.font, Uint32(ch), SDL_Color{255, 255, 255, 255})) {
        glyph.texture = SDL_CreateTextureFromSurface(renderer_, s);
        glyph.width = s->w;
        glyph.height = s->h;
        SDL_FreeSurface(s);
        if (glyph.texture) {
            SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(glyph.texture, SDL_ScaleModeLinear);  // smooth when turned
        }
    }
    return font.glyphs.emplace(ch, glyph).first->second;
}

float TextPainter::Advance(Font& font, char32_t previous, char32_t ch, float spacing) {
    if (previous == 0) {
        return 0.0f;
    }
    return spacing + float(TTF_GetFontKerningSizeGlyphs32(font.font, Uint32(previous), Uint32(ch)));
}

std::vector<TextPainter::Line> TextPainter::Lines(Font& font, const std::u32string& text,
                                                  float spacing, float maxWidth) {
    auto measure = [&](const std::vector<char32_t>& line) {
        float x = 0;
        char32_t previous = 0;
        for (char32_t ch : line) {
            x += Advance(font, previous, ch, spacing) + float(GlyphOf(font, ch).advance);
            previous = ch;
        }
        return x;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) {
            end = text.size();
        }
        // Words of this paragraph, placed greedily while they fit.
        Line line;
        std::size_t i = start;
        while (i < end) {
            std::size_t wordEnd = text.find(U' ', i);
            if (wordEnd == std::u32string::npos || wordEnd > end) {
                wordEnd = end;
            }
            std::vector<char32_t> candidate = line.text;
            if (!candidate.empty()) {
                candidate.push_back(U' ');
            }
            candidate.insert(candidate.end(), text.begin() + long(i), text.begin() + long(wordEnd));
            const float width = measure(candidate);
            if (maxWidth > 0 && width > maxWidth && !line.text.empty()) {
                lines.push_back(std::move(line));
                line = Line{};
                continue;  // the same word again, on a fresh line
            }
            line.text = std::move(candidate);
            line.width = width;
            i = wordEnd + 1;
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

bool TextPainter::Draw(const DrawCommand& c, const CanvasView& view, std::string& error) {
    const int pixels = int(std::lround(c.fontSize * view.scale));
    if (pixels < 1 || c.color.a <= 0) {
        return true;
    }
    Font* font = OpenFont(c.bold, pixels, error);
    if (!font) {
        return false;
    }
    const float spacing = c.characterSpacing / 100.0f * float(pixels);
    const float areaWidth = c.size.x * view.scale;
    const std::vector<Line> lines = Lines(*font, Decode(c.text), spacing, areaWidth);

    const Vec2 centre = view.ToPixels(c.center);
    const float skip = float(TTF_FontLineSkip(font->font));
    const float height = float(TTF_FontHeight(font->font));
    float y = centre.y - (skip * float(lines.size() - 1) + height) / 2;
    for (const Line& line : lines) {
        float x = c.alignment == TextAlign::left    ? centre.x - areaWidth / 2
                  : c.alignment == TextAlign::right ? centre.x + areaWidth / 2 - line.width
                                                    : centre.x - line.width / 2;
        char32_t previous = 0;
        for (char32_t ch : line.text) {
            x += Advance(*font, previous, ch, spacing);
            previous = ch;
            const Glyph& g = GlyphOf(*font, ch);
            if (g.texture) {
                TintTexture(g.texture, c.color);
                const SDL_Rect to{int(std::lround(x)) + g.left, int(std::lround(y)), g.width,
                                  g.height};
                if (c.rotation == 0.0f) {
                    SDL_RenderCopy(renderer_, g.texture, nullptr, &to);
                } else {
                    const SDL_Point pivot{int(std::lround(centre.x)) - to.x,
                                          int(std::lround(centre.y)) - to.y};
                    SDL_RenderCopyEx(renderer_, g.texture, nullptr, &to, double(c.rotation), &pivot,
                                     SDL_FLIP_NONE);
                }
            }
            x += float(g.advance);
        }
        y += skip;
    }
    return true;
}

void TextPainter::EndFrame() {
    TrimUnused(fonts_, kFontsKept, ++frame_, kUnusedFrames, [this](Font& f) { Release(f); });
}

}  // namespace zalvoria
