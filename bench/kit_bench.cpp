// The scene kit's big pieces: a set's 1000 level buttons in 4 tabs of 250, built and shown.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/engine.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

void BuildLevels(World& world) {
    GameObject& canvas = kit::MakeCanvas(world);
    kit::MakeHeader(world, canvas, "Levels", [] {});
    kit::ButtonGridSpec spec;
    spec.area = kit::Across(1100, {1000, 1500});
    spec.tabs = {"1-250", "251-500", "501-750", "751-1000"};
    spec.name = [](int i) { return "Level " + std::to_string(i + 1); };
    spec.onClick = [](int) {};
    kit::MakeButtonGrid(world, &canvas, "Levels", spec);
}

void BM_LoadSceneOf1000LevelButtons(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("Levels", BuildLevels);
    for (auto _ : state) {
        engine.scenes().LoadNow("Levels");
    }
}
BENCHMARK(BM_LoadSceneOf1000LevelButtons)->Unit(benchmark::kMillisecond);

// A frame while the page scrolls a little every frame (the rows shown change as it goes).
void BM_FrameOf1000LevelButtonsWhileScrolling(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("Levels", BuildLevels);
    engine.scenes().LoadNow("Levels");
    std::size_t drawn = 0;
    engine.SetPresenter([&drawn](const DrawList& list) { drawn = list.commands.size(); });
    auto* page = engine.world().Find("Canvas/Levels/Page 1")->GetComponent<ScrollView>();
    float step = -0.002f;
    for (auto _ : state) {
        if (page->SetNormalizedPosition(page->normalizedPosition + step) <= 0.0f ||
            page->normalizedPosition >= 1.0f) {
            step = -step;
        }
        engine.Tick(Engine::kFrame);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["draw commands"] = double(drawn);
}
BENCHMARK(BM_FrameOf1000LevelButtonsWhileScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
