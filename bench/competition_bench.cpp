// Frame cost of the competition scene at its busiest (competition_busiest.h).
#include <benchmark/benchmark.h>

#include "competition_busiest.h"

namespace {

using namespace zalvoria;

// Building the scene and its first volley stays outside the timing, but the waves and volleys that
// Frame() sends out again are timed.
void CompetitionFrameAtItsBusiest(benchmark::State& state) {
    bench::BusiestCompetition scene;
    for (auto _ : state) {
        scene.Frame();
        benchmark::DoNotOptimize(scene.commands());
    }
    GameplayCompetitionController& c = scene.controller();
    // A game over still flagged after the last frame turns the run into an error.
    if (c.flagGameOver) {
        state.SkipWithError("an enemy reached the line");
    }
    // As the last frame left it, whereas the draw commands are the most of any frame.
    state.counters["enemies"] = double(c.parentQuestionHorizontal->childCount());
    state.counters["in flight"] = double(c.projectilesInFlight());
    state.counters["bodies"] = double(scene.physics().bodyCount());
    state.counters["draw commands"] = double(scene.commands());
}
BENCHMARK(CompetitionFrameAtItsBusiest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
