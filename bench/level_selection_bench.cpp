// A set's level selection, as the game builds it: 1000 level buttons in four tabs of 250 over
// one scroll view, a set part-way solved (300 questions, so the second tab opens scrolled).
// - building the scene up to its first draw list (reading the set, the solved list, the button
//   pass, the tabs, the numbering);
// - one engine frame while the list scrolls (input to draw list, headless);
// - the time SDL's software renderer takes to draw that frame (fonts and pictures cached, as in
//   a running window).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_assets.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/storage/int_list_file.h"
#include "scenes/game_scenes.h"

namespace zalvoria {
namespace {

constexpr const char* kScene = "levels-add-easy-1";

// The game's services on a throw-away data folder holding a solved list of 300 questions.
struct Installed {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "zalvoria-bench-levels";
    Services services;
    std::unique_ptr<ServicesScope> scope;
    Installed() {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::int32_t> solved;
        for (int i = 0; i < 300; ++i) {
            solved.push_back(i);
        }
        std::string error;
        WriteIntList(folder / "add-easy-set1.dat", solved, error);
        services.folders.persistent = folder;
        services.assets = BenchAssets();
        services.audio = std::make_unique<RecordingAudioOut>();
        scope = std::make_unique<ServicesScope>(services);
    }
    ~Installed() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

void BM_LevelSelectionToFirstDrawList(benchmark::State& state) {
    Installed installed;
    Engine engine;
    RegisterGameScenes(engine.scenes(), {});
    std::size_t commands = 0;
    for (auto _ : state) {
        engine.scenes().LoadNow(kScene);
        const DrawList first = engine.CurrentFrame();
        commands = first.commands.size();
        benchmark::DoNotOptimize(commands);
    }
    state.counters["draw commands"] = double(commands);
}
BENCHMARK(BM_LevelSelectionToFirstDrawList)->Unit(benchmark::kMillisecond);

// The list moves a little every frame, from top to bottom and back, so the buttons in view
// change as it goes.
struct Scrolling {
    ScrollView* view = nullptr;
    float step = -0.002f;
    void Next() {
        const float at = view->SetNormalizedPosition(view->normalizedPosition + step);
        if (at <= 0.0f || at >= 1.0f) {
            step = -step;
        }
    }
};

void BM_LevelSelectionFrameWhileScrolling(benchmark::State& state) {
    Installed installed;
    Engine engine;
    RegisterGameScenes(engine.scenes(), {});
    engine.scenes().LoadNow(kScene);
    std::size_t commands = 0;
    engine.SetPresenter([&commands](const DrawList& frame) { commands = frame.commands.size(); });
    engine.Advance(2);
    Scrolling scrolling{engine.world().Find("Canvas/Levels")->GetComponent<ScrollView>()};
    for (auto _ : state) {
        scrolling.Next();
        engine.Tick(Engine::kFrame);
        benchmark::DoNotOptimize(commands);
    }
    state.counters["draw commands"] = double(commands);
}
BENCHMARK(BM_LevelSelectionFrameWhileScrolling)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectionSoftwareDraw(benchmark::State& state) {
    Installed installed;
    Engine engine;
    RegisterGameScenes(engine.scenes(), {});
    engine.scenes().LoadNow(kScene);
    DrawList frame;
    engine.SetPresenter([&frame](const DrawList& list) { frame = list; });
    engine.Advance(2);
    Scrolling scrolling{engine.world().Find("Canvas/Levels")->GetComponent<ScrollView>()};
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        CanvasRenderer canvas(renderer, RenderAssetsFor(BenchAssets()));
        for (auto _ : state) {
            state.PauseTiming();
            scrolling.Next();
            engine.Tick(Engine::kFrame);
            state.ResumeTiming();
            canvas.Draw(frame, engine.background, CanvasView{}, engine.background);
            SDL_RenderPresent(renderer);
        }
        state.counters["draw commands"] = double(frame.commands.size());
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_LevelSelectionSoftwareDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
