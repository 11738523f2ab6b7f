// The frame loop while the leaderboard service never answers: the leaderboard screen is open,
// its login is on the wire, and four more calls go out every frame to a server that takes the
// connections and stays silent, so they pile up and time out one after another. The frames run
// at 60 a second of real time, as in a window; what counts is the longest frame (goal: within
// one frame, 16.7 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "../tests/backend/fault_server.h"
#include "../tests/backend/silent_port.h"
#include "platform/backend/http_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/ui/draw_list.h"
#include "scenes/leaderboard_scene.h"

namespace zalvoria {
namespace {

using Clock = std::chrono::steady_clock;

// The leaderboard screen's frames at 60 a second of real time with four logins going out in
// each, to the service at `url`; the longest and mean frame, and the calls that failed.
void RunFramesAgainst(benchmark::State& state, const std::string& url) {
    constexpr int kCallsPerFrame = 4;
    const auto frame = std::chrono::microseconds(16'667);
    Services services;
    HttpBackendSettings settings;
    settings.baseUrl = url;
    settings.connectTimeout = std::chrono::milliseconds(250);
    settings.totalTimeout = std::chrono::milliseconds(250);
    services.backend = std::make_unique<HttpBackend>(settings);
    ServicesScope scope(services);
    Engine engine;
    PhysicsWorld2D physics(engine);
    std::size_t drawn = 0;
    engine.SetPresenter([&drawn](const DrawList& list) { drawn = list.commands.size(); });
    engine.scenes().Register(kLeaderboardSceneName, BuildLeaderboardScene);
    engine.scenes().LoadNow(kLeaderboardSceneName);

    int failed = 0;
    double longest = 0, total = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        std::this_thread::sleep_until(next);
        next += frame;
        const auto start = Clock::now();
        for (int i = 0; i < kCallsPerFrame; ++i) {
            backend().LoginWithCustomId("bench", true, {},
                                        [&failed](const BackendError&) { ++failed; });
        }
        engine.Tick(Engine::kFrame);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds);
        total += seconds;
    }
    state.counters["longest frame ms"] = longest * 1000.0;
    state.counters["mean frame ms"] = total * 1000.0 / double(state.iterations());
    state.counters["calls failed"] = double(failed);
    state.counters["draw commands"] = double(drawn);
}

void BM_LongestFrameWhileCallsTimeOut(benchmark::State& state) {
    testing::SilentPort silent;
    RunFramesAgainst(state, silent.url());
}
// Ten seconds of frames: every call of the first 9.7 s has timed out by the end.
BENCHMARK(BM_LongestFrameWhileCallsTimeOut)
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// The same against a service that misbehaves in one way (the argument, a testing::Fault):
// refusing, silent, closing mid-answer, garbage, a 5xx, a 429. Five seconds of frames each.
void BM_LongestFrameUnderEachFault(benchmark::State& state) {
    testing::FaultServer service;
    service.fault = static_cast<testing::Fault>(state.range(0));
    RunFramesAgainst(state, service.url());
}
BENCHMARK(BM_LongestFrameUnderEachFault)
    ->DenseRange(int(testing::Fault::refusing), int(testing::Fault::throttled))
    ->Iterations(300)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
