// zalvoria: the game. In a window by default; headless for tests and scripts.
//
//   zalvoria [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE]
//   zalvoria --headless [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE] --script FILE|-
//   zalvoria --shot FILE --scene NAME [--after SECONDS] [--data-dir DIR] [--seed N] [--set FILE]
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "leaderboard/server_address.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/script_driver.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/sdl/png_shot.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/window_loop.h"
#include "platform/services/assets.h"
#include "platform/services/data_folders.h"
#include "platform/services/debug_log.h"
#include "platform/services/number_text.h"
#include "platform/services/random.h"
#include "scenes/game_scenes.h"

namespace {

using namespace zalvoria;

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    std::optional<std::uint64_t> seed;
    std::string scene;
    std::optional<std::string> script;
    std::optional<std::filesystem::path> shot;
    double after = 0.0;
    GameOptions game;
};

const char* const kUsage =
    "usage: zalvoria [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE]\n"
    "       zalvoria --headless [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE] "
    "--script FILE|-\n"
    "       zalvoria --shot FILE --scene NAME [--after SECONDS] [--data-dir DIR] [--seed N] "
    "[--set FILE]\n"
    "leaderboard: --server http://HOST:PORT (or ZALVORIA_SERVER), default "
    "http://127.0.0.1:8787\n"
    "practice: --one-line draws questions on one line; --autoplay-testing answers every\n"
    "question by itself and stops at the first line whose answer is wrong\n"
    "assets: --assets DIR, else assets/ beside the program, else ../share/zalvoria/assets\n";

// Reads the command line; prints what is wrong and returns nullopt on a bad one.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                std::cerr << "error: " << flag << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--one-line") {
            options.game.oneLine = true;
        } else if (flag == "--autoplay-testing") {
            options.game.autoplayTesting = true;
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--scene" ||
                   flag == "--script" || flag == "--shot" || flag == "--set" || flag == "--seed" ||
                   flag == "--after") {
            auto v = value();
            if (!v)
                return std::nullopt;
            if (flag == "--data-dir")
                options.dataDir = *v;
            if (flag == "--assets")
                options.assets = *v;
            if (flag == "--scene")
                options.scene = *v;
            if (flag == "--script")
                options.script = *v;
            if (flag == "--shot")
                options.shot = *v;
            if (flag == "--set")
                options.game.setFile = *v;
            if (flag == "--seed") {
                auto n = ParseDouble(*v);
                if (!n || *n < 0 || *n != std::floor(*n) || *n > 9.007199254740992e15) {
                    std::cerr << "error: --seed needs a whole number, not \"" << *v << "\"\n";
                    return std::nullopt;
                }
                options.seed = static_cast<std::uint64_t>(*n);
            }
            if (flag == "--after") {
                auto n = ParseDouble(*v);
                if (!n || *n < 0 || *n > 3600) {
                    std::cerr << "error: --after needs seconds between 0 and 3600, not \"" << *v
                              << "\"\n";
                    return std::nullopt;
                }
                options.after = *n;
            }
        } else if (flag == "--server") {
            auto v = value();
            if (!v)
                return std::nullopt;
            auto url = ParseServerBaseUrl(*v);
            if (!url) {
                std::cerr << "error: --server needs http://HOST:PORT, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            options.game.serverUrl = *url;
        } else if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            std::cerr << "error: unknown option " << flag << "\n" << kUsage;
            return std::nullopt;
        }
    }
    if (options.game.serverUrl.empty()) {
        const char* fromEnvironment = std::getenv("ZALVORIA_SERVER");
        auto url = fromEnvironment ? ParseServerBaseUrl(fromEnvironment) : std::nullopt;
        if (fromEnvironment && !url)
            std::cerr << "ZALVORIA_SERVER is no http://HOST:PORT; using " << kLocalServerUrl
                      << "\n";
        options.game.serverUrl = url ? *url : kLocalServerUrl;
    }
    if (options.headless && !options.script) {
        std::cerr << "error: --headless needs --script FILE (or - for standard input)\n";
        return std::nullopt;
    }
    if (options.shot && options.scene.empty()) {
        std::cerr << "error: --shot needs --scene NAME\n";
        return std::nullopt;
    }
    return options;
}

// A stored preference as the driver prints it, whatever type it was stored as.
std::optional<std::string> PreferenceText(PreferenceStore& store, const std::string& key) {
    if (!store.HasKey(key))
        return std::nullopt;
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    if (store.GetInt(key, lo) == store.GetInt(key, hi))
        return FormatInt(store.GetInt(key));
    if (store.GetFloat(key, 1.0f) == store.GetFloat(key, 2.0f))
        return FormatGeneral(store.GetFloat(key));
    return store.GetString(key);
}

bool LoadScene(Engine& engine, const std::string& name) {
    if (engine.scenes().LoadNow(name))
        return true;
    std::cerr << "error: no scene named \"" << name << "\"\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed)
        return 2;
    const Options& options = *parsed;

    Services services;
    try {
        services.assets = Assets(FindAssetFolder(options.assets, ExecutablePath(argv[0])));
    } catch (const MissingAsset& missing) {
        std::cerr << "error: " << missing.what() << "\n";
        return 2;
    }
    services.folders = ResolveDataFolders(options.dataDir);
    services.preferences = PreferenceStore::Open(
        services.folders.persistent / "prefs.sqlite",
        [](std::string line) { std::cerr << "preferences: " << line << "\n"; });
    services.random.Seed(options.seed ? *options.seed : Random::FreshSeed());
    const bool window = !options.headless && !options.shot;
    if (window) {
        // A window has no driver printing the debug log; it goes to the error stream.
        debugLog().SetListener([](const std::string& line) { std::cerr << line << "\n"; });
        services.audio = OpenSdlAudio();
    } else {
        services.audio = std::make_unique<RecordingAudioOut>();
    }
    ServicesScope scope(services);

    Engine engine;
    PhysicsWorld2D physics(engine);
    RegisterGameScenes(engine.scenes(), options.game);

    if (options.shot) {
        if (!LoadScene(engine, options.scene))
            return 2;
        engine.Advance(static_cast<int>(std::lround(options.after * 60.0)));
        std::string error;
        if (!WritePngShot(engine.CurrentFrame(), engine.background, *options.shot, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        return 0;
    }

    if (options.headless) {
        if (!options.scene.empty() && !LoadScene(engine, options.scene))
            return 2;
        DriverHooks hooks;
        hooks.shot = [&engine](const std::filesystem::path& file, std::string& error) {
            return WritePngShot(engine.CurrentFrame(), engine.background, file, error);
        };
        hooks.pref = [](const std::string& key) { return PreferenceText(preferences(), key); };
        ScriptDriver driver(engine, hooks, std::cout, std::cerr);
        if (*options.script == "-")
            return driver.Run(std::cin);
        std::ifstream script(*options.script);
        if (!script) {
            std::cerr << "error: cannot read the script " << *options.script << "\n";
            return 2;
        }
        return driver.Run(script);
    }

    const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!first.empty() && !LoadScene(engine, first))
        return 2;
    return RunWindow(engine, "Zalvoria");
}
