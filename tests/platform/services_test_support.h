#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"

namespace zalvoria::testing {

// A fresh engine per test on freshly installed services (an in-memory preference store, a
// silent output, the offline leaderboard client) and the manual clock.
class ServicesTest : public ::testing::Test {
protected:
    struct Installed {
        Services services;
        std::unique_ptr<ServicesScope> scope = std::make_unique<ServicesScope>(services);
    };
    Installed installed;  // before the engine, so it outlives the scene
    Engine engine;
};

}  // namespace zalvoria::testing
