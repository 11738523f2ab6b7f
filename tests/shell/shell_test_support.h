/*
 * Runs an engine whose sounds, links and shares go to recorders that a test can read back. The
 * constructor puts the recorders into the services, keeps plain pointers to them and then opens
 * the scope over the filled services. Tests change the world, step the clock by frames and compare
 * the recordings, the log and the root objects.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/recording_link_opener.h"
#include "platform/headless/recording_share_sheet.h"
#include "platform/services/debug_log.h"

namespace zalvoria::testing {

// Services that only record (sounds, links, shares) with an in-memory preference store, and an
// engine on the manual clock.
class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        audio = Put<RecordingAudioOut>(services.audio);
        links = Put<RecordingLinkOpener>(services.links);
        shares = Put<RecordingShareSheet>(services.shareSheet);
        scope = std::make_unique<ServicesScope>(services);
    }

    World& world() { return engine.world(); }
    void Frames(int n) { engine.Advance(n); }
    // Rounds to the nearest frame at 60 a second: 0.49 gives 29.4, plus 0.5 is 29.9, cut to 29.
    void Seconds(double s) { engine.Advance(int(s * 60.0 + 0.5)); }
    int LogCount(const std::string& line) const {
        int n = 0;
        for (const auto& l : debugLog().lines()) {
            n += l == line;
        }
        return n;
    }
    // Counts root objects only; a child with the same name is not found.
    int Named(const std::string& name) {
        int n = 0;
        for (auto& r : world().roots()) {
            n += r->name == name;
        }
        return n;
    }

    // The order matters: members go in reverse, so the engine ends first, then the scope, and last
    // the services that own the recorders.
    Services services;
    RecordingAudioOut* audio = nullptr;
    RecordingLinkOpener* links = nullptr;
    RecordingShareSheet* shares = nullptr;
    std::unique_ptr<ServicesScope> scope;
    Engine engine;

private:
    template <class Recorder, class Interface>
    static Recorder* Put(std::unique_ptr<Interface>& slot) {
        auto made = std::make_unique<Recorder>();
        // Taken before the move, which leaves `made` empty; the pointer is good for as long as the
        // slot keeps this recorder.
        Recorder* raw = made.get();
        slot = std::move(made);
        return raw;
    }
};

}  // namespace zalvoria::testing
