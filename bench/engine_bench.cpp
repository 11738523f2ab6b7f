// The engine's own costs: one frame of a busy scene, and loading a scene.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "scenes/kit/kit.h"

namespace zalvoria {
namespace {

// Moves its object a little every frame, as the game's moving pieces do.
class Drift : public Behaviour {
public:
    void Update() override { gameObject().localPosition.x += 0.5f; }
};

// 1000 objects: 50 panels of 19 children each, every one drawn; a tenth move every frame.
void BuildBusyScene(World& world) {
    constexpr kit::Grid kPanels = kit::Column({40, 15}, {1000, 90}, -54);  // overlapping rows
    constexpr kit::Grid kCells = kit::Row({-504, -24}, {48, 48}, 2);
    int made = 0;
    for (int p = 0; made < 1000; ++p) {
        GameObject& panel = kit::MakeShape(world, nullptr, "Panel " + std::to_string(p),
                                           kPanels.Cell(0, p), kit::colour::sky);
        ++made;
        for (int c = 0; c < 19 && made < 1000; ++c, ++made) {
            const std::string name = "Cell " + std::to_string(c);
            GameObject& cell =
                c % 2 == 0
                    ? kit::MakeLabel(world, &panel, name, kCells.Cell(c, 0), std::to_string(c), {})
                          .gameObject()
                    : kit::MakeShape(world, &panel, name, kCells.Cell(c, 0), kit::colour::sun);
            if (c % 10 == 0) {
                cell.AddComponent<Drift>();
            }
        }
    }
}

void BM_FrameOf1000Objects(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("Busy", BuildBusyScene);
    engine.scenes().LoadNow("Busy");
    std::size_t drawn = 0;
    engine.SetPresenter([&drawn](const DrawList& list) { drawn = list.commands.size(); });
    for (auto _ : state) {
        engine.Tick(Engine::kFrame);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["draw commands"] = double(drawn);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    Engine engine;
    engine.scenes().Register("Busy", BuildBusyScene);
    for (auto _ : state) {
        engine.scenes().LoadNow("Busy");
    }
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
