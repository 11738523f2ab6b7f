#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "competition/gameplay_competition_controller.h"
#include "competition/score.h"
#include "platform/backend/recording_backend.h"
#include "platform/core/game_object.h"
#include "platform/core/game_time.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/services/debug_log.h"
#include "platform/ui/input.h"
#include "progression/gem_manager.h"
#include "scenes/competition_scene.h"

namespace zalvoria::testing {

// A wave of `enemies` enemies drawing from `lines` (all of them unless a slice is given).
inline Wave WaveOf(std::vector<std::string> lines, int enemies, int from = 0, int to = -1) {
    Wave w;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        w.textAssetQuestion += (i ? "\n" : "") + lines[i];
    }
    w.minQuestionIndex = from;
    w.maxQuestionIndex = to < 0 ? int(lines.size()) : to;
    w.totalEnemy = enemies;
    w.levelName = "test wave";
    return w;
}

// The real competition scene on a wave table of the test's, with an in-memory preference
// store, a sound recorder, a recording leaderboard service and the manual clock. Without
// physics no enemy ever meets the line, so a run goes on for as long as a test needs.
class CompetitionTest : public ::testing::Test {
protected:
    struct Installed {
        Services services;
        RecordingAudioOut* audio;
        RecordingBackend* backend;
        std::unique_ptr<ServicesScope> scope;
        Installed() {
            auto out = std::make_unique<RecordingAudioOut>();
            audio = out.get();
            services.audio = std::move(out);
            auto board = std::make_unique<RecordingBackend>(true);
            backend = board.get();
            services.backend = std::move(board);
            scope = std::make_unique<ServicesScope>(services);
        }
    };
    Installed installed;  // before the engine, so it outlives the scene
    Engine engine;
    std::optional<PhysicsWorld2D> physics;

    void SetUp() override { debugLog().Clear(); }

    // Opens (or opens again, afresh) the scene on `waves`.
    GameplayCompetitionController& Open(std::vector<Wave> waves, bool withPhysics = false) {
        if (withPhysics && !physics) {
            physics.emplace(engine);
        }
        waves_ = std::move(waves);
        if (!engine.scenes().Has(kCompetitionSceneName)) {
            engine.scenes().Register(kCompetitionSceneName, [this](World& w) {
                CompetitionSceneSettings settings;
                settings.waves = waves_;
                BuildCompetitionScene(w, settings);
            });
        }
        engine.scenes().LoadNow(kCompetitionSceneName);
        openedAt_ = Time().time;
        return c();
    }
    GameplayCompetitionController& c() { return GameplayCompetitionController::Instance(); }
    Score& score() { return Score::Instance(); }
    PreferenceStore& prefs() { return preferences(); }
    int Gems() { return GemManager::Instance().GetTotalGem(); }
    void SpendAllGems() { GemManager::Instance().DecreaseGem(Gems()); }
    RecordingBackend& board() { return *installed.backend; }

    double Now() const { return Time().time - openedAt_; }
    void Frames(int n) { engine.Advance(n); }
    void Seconds(double s) { engine.Advance(int(std::lround(s * 60.0))); }
    // Runs the clock to `seconds` after the scene opened.
    void RunTo(double seconds) {
        engine.Advance(std::max(0, int(std::lround((seconds - Now()) * 60.0))));
    }

    GameObject& Enemies() { return *c().parentQuestionHorizontal; }
    int EnemyCount() { return Enemies().childCount(); }
    GameObject& Enemy(int p) {
        GameObject* e = c().EnemyOf(p);
        EXPECT_NE(e, nullptr) << "no enemy " << p;
        return *e;
    }
    // Runs the clock until `count` enemies are out; false when they do not come within two
    // minutes of game time.
    bool WaitForEnemies(int count) {
        for (int i = 0; i < 2 * 60 * 60 && EnemyCount() < count; ++i) {
            Frames(1);
        }
        return EnemyCount() >= count;
    }
    // Stops every enemy where it is and puts enemy `p` at height `y`.
    void Hold() { engine.tweens().Pause(GameplayCompetitionController::kEnemyTweenId); }
    void PlaceAt(int p, float y) { Enemy(p).localPosition.y = y; }

    // Taps the on-screen key that answers to `key`, as the driver's `type` does.
    void Press(const std::string& key) {
        GameObject* target = Input::KeyTarget(engine.world(), key);
        ASSERT_NE(target, nullptr) << "no key " << key;
        engine.input().TapLater(target->id());
        Frames(1);
    }
    void Answer(const std::string& digits) {
        for (char d : digits) {
            Press(std::string(1, d));
        }
        Press("Return");
    }
    void Tap(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is hidden";
        engine.input().TapLater(o->id());
        Frames(1);
    }
    bool Shown(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        return o && o->activeInHierarchy();
    }
    std::string Text(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* label = o ? o->GetComponentInChildren<TextLabel>() : nullptr;
        return label ? label->text : "<no label>";
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            n += l == line;
        }
        return n;
    }
    int Plays(const std::string& clip) const {
        int n = 0;
        for (const auto& p : installed.audio->plays()) {
            n += p.clip == clip;
        }
        return n;
    }

    double openedAt_ = 0;
    std::vector<Wave> waves_;
};

}  // namespace zalvoria::testing
