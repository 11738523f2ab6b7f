#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_time.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/ui/input.h"
#include "practice/gameplay_controller.h"
#include "scenes/practice_scene.h"

namespace zalvoria::testing {

// How a test opens the practice scene: the scene's operation, the one-line display, the
// self-checking run, whether that run walks the set once, and a set file to read instead of
// the given text.
struct Open {
    Operators operators = Operators::add;
    bool oneLine = false;
    bool autoplay = false;
    bool walkOnce = false;
    std::optional<std::filesystem::path> setFile = std::nullopt;
};

// The real practice scene on a set given as text, with an in-memory preference store, a
// sound recorder and the manual clock. Times are seconds since the scene was opened; every
// step of a drawing lands on a whole frame (0.3 s is 18 frames).
class PracticeTest : public ::testing::Test {
protected:
    struct Installed {
        Services services;
        RecordingAudioOut* audio;
        std::unique_ptr<ServicesScope> scope;
        Installed() {
            auto out = std::make_unique<RecordingAudioOut>();
            audio = out.get();
            services.audio = std::move(out);
            scope = std::make_unique<ServicesScope>(services);
        }
    };
    Installed installed;  // before the engine, so it outlives the scene
    Engine engine;

    GameplayController& OpenSet(const std::string& text, Open how = {}) {
        PracticeSceneSettings settings;
        settings.operators = how.operators;
        if (how.setFile) {
            settings.set.setFile = how.setFile;
        } else {
            settings.set.setText = text;
        }
        settings.set.setName = "test set";
        settings.set.horizontalDisplay = how.oneLine;
        settings.autoplayTesting = how.autoplay;
        settings.selfCheckWalksOnce = how.walkOnce;
        engine.scenes().Register("practice",
                                 [settings](World& w) { BuildPracticeScene(w, settings); });
        engine.scenes().LoadNow("practice");
        openedAt_ = Time().time;
        return GameplayController::Instance();
    }
    GameplayController& controller() { return GameplayController::Instance(); }
    PreferenceStore& prefs() { return preferences(); }
    RecordingAudioOut& audio() { return *installed.audio; }
    static constexpr const char* kIndexKey = "test set Question Index";

    // Runs the clock up to `seconds` after the scene opened.
    void RunTo(double seconds) {
        const int frames = int((seconds - (Time().time - openedAt_)) * 60.0 + 0.5);
        engine.Advance(std::max(0, frames));
    }
    double Now() const { return Time().time - openedAt_; }
    void Frames(int n) { engine.Advance(n); }

    // Taps the on-screen key that answers to `key`, as the headless driver's `type` does.
    void Press(const std::string& key) {
        GameObject* target = Input::KeyTarget(engine.world(), key);
        ASSERT_NE(target, nullptr) << "no key " << key;
        engine.input().TapLater(target->id());
        engine.Advance(1);
    }
    // Taps the shown object at `path`, as the headless driver's `tap` does.
    void Tap(const std::string& path) {
        engine.input().TapLater(Find(path).id());
        engine.Advance(1);
    }
    void Type(const std::string& keys) {
        for (char k : keys) {
            Press(std::string(1, k));
        }
    }

    GameObject& Find(const std::string& path) {
        GameObject* o = engine.world().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string LabelText(const std::string& path) {
        auto* label = Find(path).GetComponentInChildren<TextLabel>();
        return label ? label->text : "<no label>";
    }
    // "tick", "cross", or "hidden" for the result mark.
    std::string Mark() {
        GameObject& mark = Find("Canvas/Result Mark");
        if (!mark.activeSelf()) {
            return "hidden";
        }
        return mark.GetComponent<VectorImage>()->image;
    }
    bool LogHas(const std::string& line) const {
        for (const auto& l : debugLog().lines()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            n += l == line;
        }
        return n;
    }

    // When each play of a sound started, in seconds since the scene opened.
    std::vector<double> PlayTimes(const std::string& clip) const {
        std::vector<double> out;
        for (const auto& p : installed.audio->plays()) {
            if (p.clip == clip) {
                out.push_back(std::round((p.at - openedAt_) * 60.0) / 60.0);
            }
        }
        return out;
    }

    double openedAt_ = 0;
};

// A drawn cell as the timelines list it: its name, its text and whether it has been brought
// in by its "appear" (or is a cell that is never animated).
inline std::string CellState(const GameObject& cell) {
    std::string s = cell.name;
    if (auto* label = cell.GetComponentInChildren<TextLabel>()) {
        s += " " + label->text;
    }
    auto* anim = cell.GetComponent<NamedAnimations>();
    if (anim) {
        s += anim->current == "appear" ? " in" : " waiting";
    }
    return s;
}

inline std::string Cells(const GameObject& container) {
    std::string s;
    for (auto& c : container.children()) {
        s += (s.empty() ? "" : " | ") + CellState(*c);
    }
    return s;
}

}  // namespace zalvoria::testing
