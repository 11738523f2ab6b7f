// What the sound device's sleep costs the next sound: the device is closed a moment after the
// last voice ends and opened again by the next Play(). Two figures per case:
//   - the time Play() takes (on a sleeping device it opens the device), and
//   - delay_ms: from Play() until the mixer first hands the device a buffer holding the sound,
//     the part of the delay the game controls (the device's own buffer comes after it, alike
//     in both cases).
// SDL_AUDIODRIVER picks the device as in the game; unset, the benchmark uses "dummy", which
// plays in real time into nothing. On a machine with a sound server, run it with
// SDL_AUDIODRIVER=pulseaudio (or pipewire) for that server's figures.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/sdl/sdl_audio_out.h"

namespace zalvoria {
namespace {

using Clock = std::chrono::steady_clock;

std::atomic<bool> waiting{false};
std::atomic<long long> heardAt{0};

long long Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Notes the first mixed buffer that is not silence.
void Listen(void*, Uint8* stream, int length) {
    if (!waiting.load()) {
        return;
    }
    for (int i = 0; i < length; ++i) {
        if (stream[i] != 0) {
            heardAt.store(Now());
            waiting.store(false);
            return;
        }
    }
}

AudioClip Click() {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = "click";
    clip->sampleRate = 22050;
    clip->samples.assign(2205, 0.5f);
    return clip;
}

void PlayAfter(benchmark::State& state, bool asleep) {
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    const AudioClip click = Click();
    Mix_SetPostMix(Listen, nullptr);
    out->Stop(out->Play(click, 1.0f, false));  // the clip converted, the device open
    double delays = 0, plays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (asleep) {
            LetQuietSoundSleep(0.0);
            LetQuietSoundSleep(0.0);
        }
        heardAt.store(0);
        waiting.store(true);
        state.ResumeTiming();
        const long long start = Now();
        const AudioOut::Voice voice = out->Play(click, 1.0f, false);
        state.PauseTiming();
        Mix_SetPostMix(Listen, nullptr);
        while (waiting.load() && Now() - start < 1'000'000'000) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (heardAt.load() > 0) {
            delays += double(heardAt.load() - start) / 1e6;
            plays += 1;
        }
        out->Stop(voice);
        state.ResumeTiming();
    }
    if (plays > 0) {
        state.counters["delay_ms"] = delays / plays;
    }
    Mix_SetPostMix(nullptr, nullptr);
}

void BM_PlayOnAnOpenDevice(benchmark::State& state) {
    PlayAfter(state, false);
}
BENCHMARK(BM_PlayOnAnOpenDevice)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_PlayOnASleepingDevice(benchmark::State& state) {
    PlayAfter(state, true);
}
BENCHMARK(BM_PlayOnASleepingDevice)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
