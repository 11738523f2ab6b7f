/*
 * Runs a sample from its command line. The arguments are checked first, then the services are set
 * up, the engine is made inside their scope, the scenes are registered and the first is opened;
 * after that the mode decides between a window, a single picture, a driver script or the sample's
 * own checks. SampleChecks prints each result and keeps the failure count that decides the exit
 * code of a --ci run. Bad usage, failed setup and an unreadable script return 2.
 */
#include "sample_runner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/script_driver.h"
#include "platform/sdl/png_shot.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/window_loop.h"
#include "platform/services/assets.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void SampleChecks::Expect(bool holds, const std::string& what) {
    std::cout << (holds ? "ok: " : "FAILED: ") << what << "\n";
    failures_ += holds ? 0 : 1;
}

// A missing object and an object without a label both give "", so a caller can't tell them from an
// empty label.
std::string SampleChecks::Text(Engine& engine, const std::string& path) {
    GameObject* o = engine.world().Find(path);
    const TextLabel* label = o ? o->GetComponent<TextLabel>() : nullptr;
    return label ? label->text : "";
}

bool SampleChecks::Shown(Engine& engine, const std::string& path) {
    GameObject* o = engine.world().Find(path);
    return o && o->activeInHierarchy();
}

namespace {

int Usage(const Sample& sample) {
    std::cerr << "usage: sample_" << sample.name
              << " [--ci | --script FILE | --shot FILE [--after SECONDS]]\n";
    return 2;
}

bool Shoot(Engine& engine, const std::filesystem::path& file) {
    std::string error;
    if (WritePngShot(engine.CurrentFrame(), engine.background, file, error)) {
        return true;
    }
    std::cerr << "error: " << error << "\n";
    return false;
}

}  // namespace

int RunSample(const Sample& sample, int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string mode = args.empty() ? "" : args[0];
    double after = 0;
    // Matched by exact count and position: --after is accepted just as the third word, with 0 to
    // 600 seconds.
    if (mode == "--shot" && args.size() == 4 && args[2] == "--after") {
        const auto seconds = ParseDouble(args[3]);
        if (!seconds || *seconds < 0 || *seconds > 600) {
            return Usage(sample);
        }
        after = *seconds;
    } else if (!(args.empty() || (mode == "--ci" && args.size() == 1) ||
                 ((mode == "--script" || mode == "--shot") && args.size() == 2))) {
        return Usage(sample);
    }

    // A window plays sound and prints the debug log itself; the other modes record sound and
    // leave the log to the driver or the checks.
    const bool window = args.empty();
    if (window) {
        debugLog().SetListener([](const std::string& line) { std::cerr << line << "\n"; });
    }
    Services services;
    try {
        services.assets = Assets(FindAssetFolder(std::nullopt, ExecutablePath(argv[0])));
    } catch (const MissingAsset& missing) {
        std::cerr << "error: " << missing.what() << "\n";
        return 2;
    }
    services.random.Seed(7);
    services.audio = window ? OpenSdlAudio() : std::make_unique<RecordingAudioOut>();
    // Order matters: the scope is built on filled services and the engine inside it, and since
    // locals go in reverse, the engine is destroyed first and the services last.
    ServicesScope scope(services);
    Engine engine;
    for (const auto& [name, build] : sample.scenes) {
        engine.scenes().Register(name, build);
    }
    // The empty test comes first because front() on an empty vector is undefined.
    if (sample.scenes.empty() || !engine.scenes().LoadNow(sample.scenes.front().first)) {
        std::cerr << "error: the sample has no scene to open\n";
        return 2;
    }

    if (window) {
        return RunWindow(engine, "Zalvoria sample: " + sample.name);
    }
    if (mode == "--shot") {
        // Seconds become whole frames, rounded to the nearest: 0.51 s is 30.6, so 31 frames.
        engine.Advance(int(std::lround(after * 60.0)));
        return Shoot(engine, args[1]) ? 0 : 2;
    }
    if (mode == "--script") {
        DriverHooks hooks;
        hooks.shot = [&engine](const std::filesystem::path& file, std::string& error) {
            return WritePngShot(engine.CurrentFrame(), engine.background, file, error);
        };
        ScriptDriver driver(engine, hooks, std::cout, std::cerr);
        std::ifstream script(args[1]);
        if (!script) {
            std::cerr << "error: cannot read the script " << args[1] << "\n";
            return 2;
        }
        return driver.Run(script);
    }
    SampleChecks checks;
    sample.ci(engine, checks);
    // The picture counts as a check too, so it must be taken before failures() is read; if it
    // can't be written the run exits with 1 and not 2.
    checks.Expect(Shoot(engine, sample.name + ".png"),
                  "the last frame draws into " + sample.name + ".png");
    return checks.failures() == 0 ? 0 : 1;
}

}  // namespace zalvoria
