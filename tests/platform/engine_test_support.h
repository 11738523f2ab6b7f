#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace zalvoria::testing {

// A fresh engine per test with a manual clock: tests advance it frame by frame.
class EngineTest : public ::testing::Test {
public:
    // What test behaviours record; declared before the engine so it outlives the objects
    // that write to it while the engine tears down.
    std::vector<std::string> calls;
    Engine engine_;
    World& world() { return engine_.world(); }
    void Frames(int n) { engine_.Advance(n); }
    // Whole seconds of 1/60 s frames.
    void Seconds(double s) { engine_.Advance(int(s * 60.0 + 0.5)); }
};

}  // namespace zalvoria::testing
