// What sound costs a still screen: the process's CPU (share of one core) over a few seconds
// with nothing playing (the device asleep), and with the game's music looping (the device
// awake, the mixer at work): on the music's larger buffer, as it plays, and on the effects'
// small buffer (when the music starts while effects have the device, for a few seconds). The window
// itself costs nothing while still, so these are the idle figures with music off and on.
//   cpu_pct  process CPU time / wall time, in per cent of one core
// SDL_AUDIODRIVER picks the device as in the game; unset, the benchmark uses "dummy", which
// mixes in real time into nothing. With a sound server, SDL_AUDIODRIVER=pulseaudio (or
// pipewire) gives that server's figures.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#include "platform/sdl/sdl_audio_out.h"
#include "shell/game_sounds.h"

namespace zalvoria {
namespace {

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

enum class Music { off, alone, onTheEffectsBuffer };

void StillScreen(benchmark::State& state, Music music) {
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    const AudioClip tune = GameSound("music");
    // The tune made and converted once, as the game does after its first frame.
    const AudioOut::Voice first = out->Play(tune, 0.0f, true);
    StartWaitingSounds();
    out->Stop(first);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        if (music == Music::onTheEffectsBuffer) {
            out->Play(GameSound("click"), 0.0f, false);  // the device opened for an effect
        }
        const AudioOut::Voice voice = music != Music::off ? out->Play(tune, 0.6f, true) : 0;
        StartWaitingSounds();
        if (music != Music::onTheEffectsBuffer) {
            LetQuietSoundSleep(0.0);
            LetQuietSoundSleep(0.0);
        }
        const double cpuFrom = ProcessSeconds();
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        cpu += ProcessSeconds() - cpuFrom;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        out->Stop(voice);
        LetQuietSoundSleep(0.0);
        LetQuietSoundSleep(0.0);
    }
    state.counters["cpu_pct"] = wall > 0 ? 100.0 * cpu / wall : 0.0;
}

void BM_StillScreenMusicOff(benchmark::State& state) {
    StillScreen(state, Music::off);
}
BENCHMARK(BM_StillScreenMusicOff)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StillScreenMusicOn(benchmark::State& state) {
    StillScreen(state, Music::alone);
}
BENCHMARK(BM_StillScreenMusicOn)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StillScreenMusicOnTheEffectsBuffer(benchmark::State& state) {
    StillScreen(state, Music::onTheEffectsBuffer);
}
BENCHMARK(BM_StillScreenMusicOnTheEffectsBuffer)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
