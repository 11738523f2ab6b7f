// The engine's own costs: one frame of a busy scene, and loading a scene.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

// Moves its object a little every frame, as the game's moving pieces do.
class Drift : public Behaviour {
public:
    void Update() override { gameObject().localPosition.x += 0.5f; }
};

// 1000 objects: 50 panels of 19 children each, every one drawn; a tenth move every frame.
void BuildBusyScene(World& world) {
    int made = 0;
    for (int p = 0; made < 1000; ++p) {
        GameObject& panel = world.Create("Panel " + std::to_string(p));
        panel.size = {1000, 90};
        panel.localPosition = {540, 60.0f + 36.0f * float(p)};
        panel.AddComponent<SpriteRenderer>().color = Color::Hex(0x8ecae6);
        ++made;
        for (int c = 0; c < 19 && made < 1000; ++c, ++made) {
            GameObject& cell = world.Create("Cell " + std::to_string(c), &panel);
            cell.size = {48, 48};
            cell.localPosition = {-480.0f + 50.0f * float(c), 0};
            if (c % 2 == 0) {
                cell.AddComponent<TextLabel>().text = std::to_string(c);
            } else {
                cell.AddComponent<SpriteRenderer>().color = Color::Hex(0xffb703);
            }
            if (c % 10 == 0)
                cell.AddComponent<Drift>();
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
