#pragma once

// The competition scene at its busiest: 25 enemies coming down with their questions and 10
// projectiles in flight, one 1/60 s frame at a time with everything a frame does: input,
// updates, routines, tweens and animations, the physics step with the enemies' trigger boxes
// against the line, and the draw list a window would get.
//
// The projectiles land every 0.3 s; then the 10 enemies they hit come back into sight and 10
// more projectiles leave at once. Every 8 s of game time (before any enemy reaches the line)
// the wave is sent out afresh from the top.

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

namespace zalvoria::bench {

constexpr int kEnemies = 25;
constexpr int kProjectiles = 10;
constexpr int kFlightFrames = 18;        // 0.3 s
constexpr int kWaveFrames = 8 * 60 + 2;  // a little past a whole number of flights

inline Wave BenchWave() {
    Wave w;
    w.textAssetQuestion = "12 + 7 = 19\n23 + 31 + 29 = 83\n8 x 7 = 56\n81 \u00f7 9 = 9";
    w.maxQuestionIndex = 4;
    w.totalEnemy = kEnemies;
    w.levelName = "bench";
    return w;
}

inline void SendOutWave(GameplayCompetitionController& c) {
    c.DestroyAllChild();
    c.PrepareWave();
    for (int i = 0; i < kEnemies; ++i) {
        c.DrawEnemy(i);
        c.SpawnEnemy(i);
    }
}

inline void Volley(GameplayCompetitionController& c) {
    for (int p = 0; p < kProjectiles; ++p) {
        if (GameObject* enemy = c.EnemyOf(p)) {
            enemy->SetActive(true);
            c.SpawnShuriken(*enemy);
        }
    }
}

// The scene, sent out and flying; Frame() runs one frame of it.
class BusiestCompetition {
public:
    BusiestCompetition() {
        services_.audio = std::make_unique<RecordingAudioOut>();
        scope_ = std::make_unique<ServicesScope>(services_);
        engine_ = std::make_unique<Engine>();
        physics_ = std::make_unique<PhysicsWorld2D>(*engine_);
        engine_->SetPresenter([this](const DrawList& frame) {
            commands_ = std::max(commands_, frame.commands.size());
        });
        engine_->scenes().Register("competition", [](World& w) {
            CompetitionSceneSettings settings;
            settings.waves = std::vector<Wave>{BenchWave()};
            BuildCompetitionScene(w, settings);
        });
        engine_->scenes().LoadNow("competition");
        engine_->Tick(Engine::kFrame);
        controller_ = &GameplayCompetitionController::Instance();
        // The bench sends the enemies out itself, all at once.
        controller_->StopAllCoroutines();
        SendOutWave(*controller_);
        Volley(*controller_);
    }
    ~BusiestCompetition() {
        physics_.reset();
        engine_.reset();
        scope_.reset();
    }

    void Frame() {
        engine_->Tick(Engine::kFrame);
        ++frame_;
        if (frame_ % kWaveFrames == 0) {
            SendOutWave(*controller_);
        }
        if (frame_ % kFlightFrames == 0) {
            Volley(*controller_);
        }
    }

    GameplayCompetitionController& controller() { return *controller_; }
    PhysicsWorld2D& physics() { return *physics_; }
    std::size_t commands() const { return commands_; }

private:
    Services services_;
    std::unique_ptr<ServicesScope> scope_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld2D> physics_;
    GameplayCompetitionController* controller_ = nullptr;
    std::size_t commands_ = 0;
    int frame_ = 0;
};

}  // namespace zalvoria::bench
