#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace zalvoria {

// What --ci reports through: one line a check, and whether all held.
class SampleChecks {
public:
    // Prints "ok: WHAT" or "FAILED: WHAT".
    void Expect(bool holds, const std::string& what);
    int failures() const { return failures_; }

    // The text of the label at a path, "" when there is none.
    static std::string Text(Engine& engine, const std::string& path);
    // Whether the object at a path is there and shown.
    static bool Shown(Engine& engine, const std::string& path);

private:
    int failures_ = 0;
};

// One sample: its scenes by name (it opens on the first), and what --ci plays and checks.
struct Sample {
    std::string name;
    std::vector<std::pair<std::string, SceneManager::Builder>> scenes;
    // Plays the opened scene on the manual clock (engine.Advance) and checks what it shows.
    std::function<void(Engine&, SampleChecks&)> ci;
};

// The samples' shared main:
//   sample_NAME                          opens a window for a person to play with
//   sample_NAME --ci                     plays and checks headless, then writes NAME.png;
//                                        exits 0 when every check held
//   sample_NAME --script FILE            runs a headless-driver script on the sample's scenes
//   sample_NAME --shot FILE [--after S]  a PNG of the first scene after S seconds
int RunSample(const Sample& sample, int argc, char** argv);

}  // namespace zalvoria
