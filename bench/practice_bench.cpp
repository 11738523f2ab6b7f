// Frame cost of the practice scene while a question is being drawn: input, updates, the
// drawing routine, tweens, layouts and the draw list a window would get, one 1/60 s frame per
// iteration. The question is shown again as soon as its drawing ends, so every frame measured
// is a drawing frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "practice/gameplay_controller.h"
#include "scenes/practice_scene.h"

namespace {

using namespace zalvoria;

struct Drawing {
    const char* set;
    Operators operators;
    bool oneLine;
};

const Drawing kDrawings[] = {
    {"12 + 34 = 46", Operators::add, false},
    {"1.25 + 30.5 + 7 + 12.75 + 0.5 = 52", Operators::add, false},
    {"76.94 \u00f7 2 = 38.47", Operators::divide, false},
    {"12 x 34 = 408", Operators::multiply, true},
};

void PracticeFrameWhileDrawing(benchmark::State& state) {
    const Drawing& d = kDrawings[state.range(0)];
    Services services;
    services.audio = std::make_unique<RecordingAudioOut>();
    ServicesScope scope(services);
    Engine engine;
    // The most a frame of the drawing draws.
    std::size_t commands = 0;
    engine.SetPresenter([&commands](const DrawList& frame) {
        commands = std::max(commands, frame.commands.size());
    });
    PracticeSceneSettings settings;
    settings.operators = d.operators;
    settings.set.setText = d.set;
    settings.set.horizontalDisplay = d.oneLine;
    engine.scenes().Register("practice", [settings](World& w) { BuildPracticeScene(w, settings); });
    engine.scenes().LoadNow("practice");
    GameplayController& controller = GameplayController::Instance();

    // Every drawing is over within 2.1 s.
    constexpr int kDrawingFrames = 126;
    int frame = 0;
    for (auto _ : state) {
        engine.Tick(Engine::kFrame);
        if (++frame == kDrawingFrames) {
            frame = 0;
            controller.DestroyAllChild();
            controller.ShowNewQuestion(0);
        }
        benchmark::DoNotOptimize(commands);
    }
    state.SetLabel(d.set);
    state.counters["draw commands"] = double(commands);
}
BENCHMARK(PracticeFrameWhileDrawing)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
