#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/temp_folder.h"

namespace zalvoria::testing {

// Services as a test installs them: an in-memory preference store, a sound recorder, the
// offline leaderboard client and a fresh temporary folder as the persistent one.
struct InstalledServices {
    TempFolder folder;
    Services services;
    std::unique_ptr<ServicesScope> scope;
    InstalledServices() {
        services.folders.persistent = folder.path;
        services.audio = std::make_unique<RecordingAudioOut>();
        scope = std::make_unique<ServicesScope>(services);
    }
};

// A fresh engine per test on freshly installed services, and the manual clock.
class ServicesTest : public ::testing::Test {
protected:
    InstalledServices installed;  // before the engine, so it outlives the scene
    Engine engine;
};

}  // namespace zalvoria::testing
