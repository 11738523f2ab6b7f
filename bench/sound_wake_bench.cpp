// What the sound device's sleep costs the next sound: the device is closed a moment after the
// last voice ends and opened again by the next Play(); and what the music's larger buffer costs
// an effect that joins it (at worst one buffer, 93 ms). Two figures per case:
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

#include "first_heard.h"
#include "platform/audio/audio_clip.h"
#include "platform/sdl/sdl_audio_out.h"

namespace zalvoria {
namespace {

using bench::heardAt;
using bench::Listen;
using bench::Now;
using bench::waiting;

// The state the device is in when the effect is asked for.
enum class Before { open, asleep, withTheMusic };

// A steady clip at 22050 Hz.
AudioClip Steady(const char* name, std::size_t count, float level) {
    auto clip = std::make_shared<AudioClipData>();
    clip->name = name;
    clip->sampleRate = 22050;
    clip->samples.assign(count, level);
    return clip;
}

// The effect: a tenth of a second.
AudioClip Click() {
    return Steady("click", 2205, 0.5f);
}

// A loop of silence in the music's place: it holds the device as the music does, and the first
// sound heard is still the effect's.
AudioClip SilentMusic() {
    return Steady("music", 22050, 0.0f);
}

void PlayAfter(benchmark::State& state, Before before) {
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::unique_ptr<AudioOut> out = OpenSdlAudio();
    const AudioClip click = Click();
    Mix_SetPostMix(Listen, nullptr);
    out->Stop(out->Play(click, 1.0f, false));  // the clip converted, the device open
    const AudioOut::Voice music =
        before == Before::withTheMusic ? out->Play(SilentMusic(), 1.0f, true) : 0;
    double delays = 0, plays = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (before != Before::open) {
            // Asleep, or with the music on its larger buffer.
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
    out->Stop(music);
    Mix_SetPostMix(nullptr, nullptr);
}

void BM_PlayOnAnOpenDevice(benchmark::State& state) {
    PlayAfter(state, Before::open);
}
BENCHMARK(BM_PlayOnAnOpenDevice)->Iterations(40)->Unit(benchmark::kMillisecond);

void BM_PlayOnASleepingDevice(benchmark::State& state) {
    PlayAfter(state, Before::asleep);
}
BENCHMARK(BM_PlayOnASleepingDevice)->Iterations(40)->Unit(benchmark::kMillisecond);

// An effect while the music plays: mixed in at the next wake of the music's larger buffer.
void BM_PlayWhileTheMusicPlays(benchmark::State& state) {
    PlayAfter(state, Before::withTheMusic);
}
BENCHMARK(BM_PlayWhileTheMusicPlays)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zalvoria

BENCHMARK_MAIN();
