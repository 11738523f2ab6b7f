// What drawing a busy frame costs on SDL's software renderer (the PNG shot's, and a window's
// when no GPU renderer opens), with fonts and pictures already cached as in a running window;
// and a whole PNG shot, which starts with empty caches and ends with the PNG encoding.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_assets.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/sdl/png_shot.h"

namespace zalvoria {
namespace {

DrawCommand Text(std::string text, Vec2 center, Vec2 size, float fontSize) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.text = std::move(text);
    c.center = center;
    c.size = size;
    c.fontSize = fontSize;
    c.color = Color::Hex(0x2d3a5a);
    return c;
}

// A practice-like screen: panels, a keypad of twelve keys with digits, pictures and a line.
DrawList BusyFrame() {
    DrawList frame;
    auto add = [&frame](DrawCommand c) { frame.commands.push_back(std::move(c)); };
    DrawCommand panel;
    panel.kind = DrawCommand::Kind::shape;
    panel.shape = Shape::roundedRectangle;
    panel.cornerRadius = 60;
    panel.center = {540, 600};
    panel.size = {960, 800};
    panel.outlineWidth = 10;
    panel.outlineColor = Color::Hex(0xffd23f);
    add(panel);
    for (int i = 0; i < 12; ++i) {
        DrawCommand key = panel;
        key.center = {240 + float(i % 3) * 300, 1200 + float(i / 3) * 170};
        key.size = {260, 140};
        key.cornerRadius = 40;
        key.outlineWidth = 6;
        add(key);
        DrawCommand digit = Text(std::to_string(i % 10), key.center, key.size, 80);
        digit.bold = true;
        add(digit);
    }
    for (const char* name : {"star", "gem", "tick", "enemy"}) {
        DrawCommand picture;
        picture.kind = DrawCommand::Kind::image;
        picture.image = name;
        picture.center = {200 + float(frame.commands.size()) * 10, 400};
        picture.size = {160, 160};
        add(picture);
    }
    DrawCommand question = Text("1234 × 56 = ", {540, 700}, {900, 120}, 96);
    question.characterSpacing = 10;
    add(question);
    DrawCommand line;
    line.kind = DrawCommand::Kind::line;
    line.points = {{200, 800}, {880, 800}};
    line.lineWidth = 8;
    add(line);
    return frame;
}

void BM_SoftwareFrame(benchmark::State& state) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        CanvasRenderer canvas(renderer, RenderAssetsFor(BenchAssets()));
        const DrawList frame = BusyFrame();
        const Color paper = Color::Hex(0xfff8e7);
        for (auto _ : state) {
            canvas.Draw(frame, paper, CanvasView{}, paper);
            SDL_RenderPresent(renderer);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_PngShot(benchmark::State& state) {
    const DrawList frame = BusyFrame();
    const auto file = std::filesystem::temp_directory_path() / "zalvoria-bench-shot.png";
    std::string error;
    for (auto _ : state) {
        if (!WritePngShot(frame, Color::Hex(0xfff8e7), file, error,
                          RenderAssetsFor(BenchAssets()))) {
            state.SkipWithError(error.c_str());
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_PngShot)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
