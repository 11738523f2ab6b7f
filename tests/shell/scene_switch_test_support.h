#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services_test_support.h"

namespace zalvoria::testing {

// An engine with services and scenes "first", "second" and "third", each one object named
// after it, and the manual clock.
class SceneSwitchTest : public ServicesTest {
protected:
    SceneSwitchTest() {
        for (const char* name : {"first", "second", "third"}) {
            engine.scenes().Register(name, [name](World& w) { w.Create(name); });
        }
    }
    std::string Active() { return engine.scenes().activeSceneName(); }
    void Frames(int n) { engine.Advance(n); }
    bool LogHas(const std::string& line) const {
        for (const auto& l : debugLog().lines()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace zalvoria::testing
