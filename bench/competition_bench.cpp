// Frame cost of the competition scene at its busiest: 25 enemies coming down with their
// questions and 10 projectiles in flight, one 1/60 s frame per iteration with everything a
// frame does: input, updates, routines, tweens and animations, the physics step with the
// enemies' trigger boxes against the line, and the draw list a window would get.
//
// The projectiles land every 0.3 s; then the 10 enemies they hit come back into sight and 10
// more projectiles leave at once. Every 8 s of game time (before any enemy reaches the line)
// the wave is sent out afresh from the top.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "competition/gameplay_competition_controller.h"
#include "platform/core/game_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/physics/physics_world_2d.h"
#include "scenes/competition_scene.h"

namespace {

using namespace zalvoria;

constexpr int kEnemies = 25;
constexpr int kProjectiles = 10;
constexpr int kFlightFrames = 18;        // 0.3 s
constexpr int kWaveFrames = 8 * 60 + 2;  // a little past a whole number of flights

Wave BenchWave() {
    Wave w;
    w.textAssetQuestion = "12 + 7 = 19\n23 + 31 + 29 = 83\n8 x 7 = 56\n81 \u00f7 9 = 9";
    w.maxQuestionIndex = 4;
    w.totalEnemy = kEnemies;
    w.levelName = "bench";
    return w;
}

void SendOutWave(GameplayCompetitionController& c) {
    c.DestroyAllChild();
    c.PrepareWave();
    for (int i = 0; i < kEnemies; ++i) {
        c.DrawEnemy(i);
        c.SpawnEnemy(i);
    }
}

void Volley(GameplayCompetitionController& c) {
    for (int p = 0; p < kProjectiles; ++p) {
        if (GameObject* enemy = c.EnemyOf(p)) {
            enemy->SetActive(true);
            c.SpawnShuriken(*enemy);
        }
    }
}

void CompetitionFrameAtItsBusiest(benchmark::State& state) {
    Services services;
    services.audio = std::make_unique<RecordingAudioOut>();
    ServicesScope scope(services);
    Engine engine;
    PhysicsWorld2D physics(engine);
    std::size_t commands = 0;
    engine.SetPresenter([&commands](const DrawList& frame) {
        commands = std::max(commands, frame.commands.size());
    });
    engine.scenes().Register("competition", [](World& w) {
        CompetitionSceneSettings settings;
        settings.waves = std::vector<Wave>{BenchWave()};
        BuildCompetitionScene(w, settings);
    });
    engine.scenes().LoadNow("competition");
    engine.Tick(Engine::kFrame);
    GameplayCompetitionController& c = GameplayCompetitionController::Instance();
    // The bench sends the enemies out itself, all at once.
    c.StopAllCoroutines();
    SendOutWave(c);
    Volley(c);

    int frame = 0;
    for (auto _ : state) {
        engine.Tick(Engine::kFrame);
        ++frame;
        if (frame % kWaveFrames == 0) {
            SendOutWave(c);
        }
        if (frame % kFlightFrames == 0) {
            Volley(c);
        }
        benchmark::DoNotOptimize(commands);
    }
    if (c.flagGameOver) {
        state.SkipWithError("an enemy reached the line");
    }
    state.counters["enemies"] = double(c.parentQuestionHorizontal->childCount());
    state.counters["in flight"] = double(c.projectilesInFlight());
    state.counters["bodies"] = double(physics.bodyCount());
    state.counters["draw commands"] = double(commands);
}
BENCHMARK(CompetitionFrameAtItsBusiest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
