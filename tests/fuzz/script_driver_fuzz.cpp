// The headless driver's command reader, playing a script against the real game scenes with an
// in-memory store, a sound recorder and the manual clock. A script may do anything the driver
// allows (an unknown command or name is its error line and status 2); nothing may crash. Waits
// are cut to two seconds so that each input runs in a moment: a long wait only runs more
// frames of the same.

#include <charconv>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/script_driver.h"
#include "platform/physics/physics_world_2d.h"
#include "scenes/game_scenes.h"

namespace zalvoria {
namespace {

constexpr double kLongestWait = 2.0;

// The line with a wait beyond kLongestWait cut to it; every other line as it is.
std::string Bounded(const std::string& line) {
    std::string_view rest = line;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) {
        rest.remove_prefix(1);
    }
    if (!rest.starts_with("wait ")) {
        return line;
    }
    std::string_view arg = rest.substr(5);
    while (!arg.empty() && arg.front() == ' ') {
        arg.remove_prefix(1);
    }
    double seconds = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), seconds);
    if (ec == std::errc{} && seconds > kLongestWait) {
        return "wait " + std::to_string(kLongestWait) + std::string(end, arg.data() + arg.size());
    }
    return line;
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    Services services;
    services.audio = std::make_unique<RecordingAudioOut>();
    if (const char* assets = std::getenv("ZALVORIA_ASSETS")) {
        services.assets = Assets(assets);
    }
    services.random.Seed(1);
    ServicesScope scope(services);

    Engine engine;
    PhysicsWorld2D physics(engine);
    RegisterGameScenes(engine.scenes(), GameOptions{});
    DriverHooks hooks;
    hooks.pref = [](const std::string& key) -> std::optional<std::string> {
        if (!preferences().HasKey(key)) {
            return std::nullopt;
        }
        return preferences().GetString(key);
    };
    std::ostringstream out;
    std::ostringstream err;
    ScriptDriver driver(engine, hooks, out, err);

    std::istringstream script(std::string(fuzz::Text(data, size)));
    std::string line;
    while (std::getline(script, line)) {
        const int status = driver.RunLine(Bounded(line));
        fuzz::Check(status == 0 || status == 1 || status == 2, "the driver ends with 0, 1 or 2",
                    line);
        if (status != 0 || engine.quitRequested()) {
            break;
        }
    }
    return 0;
}
