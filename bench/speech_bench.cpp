// What reading aloud costs, on the desktop's voice (espeak-ng) and sound output (SDL_mixer):
//   - BM_SpeakerKeyToFirstMixedFrame: from a tap on the practice's speaker key until the mixer
//     first hands the device a buffer holding the spoken question (delay_ms), with the device
//     open, and asleep as it is after a quiet while. The tap's own click is left out, so the
//     first sound heard is the voice. Goal: under 50 ms.
//   - BM_SynthesiseQuestion: espeak-ng making one question's clip (the part of the delay spent
//     in the frame loop).
//   - BM_PracticeFrameIdle: one practice frame after the question is drawn, with the voice
//     installed and with none: reading aloud costs an idle frame nothing.
// With --wav-dir=DIR it first writes three spoken questions to DIR as 16-bit mono WAV files.
// SDL_AUDIODRIVER picks the device; unset, "dummy", which plays in real time into nothing.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_assets.h"
#include "first_heard.h"
#include "platform/audio/espeak_speech.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/ui/input.h"
#include "practice/sets/question_line.h"
#include "practice/sets/spoken_question.h"
#include "scenes/game_scenes.h"
#include "shell/stage/play_audio.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {
namespace {

using bench::heardAt;
using bench::Listen;
using bench::Now;
using bench::waiting;

// The practice of addition on the shipped sets, with the effects at full volume.
struct Practice {
    Services services;
    std::unique_ptr<ServicesScope> scope;
    std::unique_ptr<Engine> engine;

    Practice(std::unique_ptr<AudioOut> out, std::unique_ptr<Speech> voice) {
        services.audio = std::move(out);
        services.speech = std::move(voice);
        services.assets = BenchAssets();
        scope = std::make_unique<ServicesScope>(services);
        preferences().SetFloat("Sfx Volume", 1.0f);
        engine = std::make_unique<Engine>();
        RegisterGameScenes(engine->scenes(), {});
        engine->scenes().LoadNow("practice-add");
        engine->Advance(180);  // the question drawn, every routine of it over
        if (PlayAudio::instance) {
            PlayAudio::instance->clipButtonClick = nullptr;  // the tap itself makes no sound
        }
    }
    ~Practice() {
        engine.reset();
        scope.reset();
    }
    GameObject& SpeakerKey() { return *engine->world().Find("Canvas/Board/Read Question"); }
};

void SpeakerKeyToFirstMixedFrame(benchmark::State& state, bool asleep) {
    if (!std::getenv("SDL_AUDIODRIVER")) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    auto voice = EspeakSpeech::Open();
    if (!voice) {
        state.SkipWithError("espeak-ng does not start");
        return;
    }
    Practice practice(OpenSdlAudio(), std::move(voice));
    GameObject& key = practice.SpeakerKey();
    Input::Tap(key);  // the device open, the mixer loaded
    double delays = 0, heard = 0;
    for (auto _ : state) {
        state.PauseTiming();
        StopReading();
        if (asleep) {
            LetQuietSoundSleep(0.0);
            LetQuietSoundSleep(0.0);
        }
        Mix_SetPostMix(Listen, nullptr);
        heardAt.store(0);
        waiting.store(true);
        state.ResumeTiming();
        const long long start = Now();
        Input::Tap(key);
        state.PauseTiming();
        while (waiting.load() && Now() - start < 1'000'000'000) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (heardAt.load() > 0) {
            delays += double(heardAt.load() - start) / 1e6;
            heard += 1;
        }
        state.ResumeTiming();
    }
    if (heard > 0) {
        state.counters["delay_ms"] = delays / heard;
    }
    StopReading();
    Mix_SetPostMix(nullptr, nullptr);
}

void BM_SpeakerKeyToFirstMixedFrame_Open(benchmark::State& state) {
    SpeakerKeyToFirstMixedFrame(state, false);
}
BENCHMARK(BM_SpeakerKeyToFirstMixedFrame_Open)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_SpeakerKeyToFirstMixedFrame_Asleep(benchmark::State& state) {
    SpeakerKeyToFirstMixedFrame(state, true);
}
BENCHMARK(BM_SpeakerKeyToFirstMixedFrame_Asleep)->Iterations(30)->Unit(benchmark::kMillisecond);

const char* const kQuestions[] = {
    "345 + 278 = 623",
    "4.05 x 12 = 48.6",
    "97823.656 \u00f7 16 = 6113.978",
};
const Operators kOperations[] = {Operators::add, Operators::multiply, Operators::divide};

void BM_SynthesiseQuestion(benchmark::State& state) {
    auto voice = EspeakSpeech::Open();
    if (!voice) {
        state.SkipWithError("espeak-ng does not start");
        return;
    }
    const auto i = std::size_t(state.range(0));
    const std::string words =
        SpokenQuestion(ReadQuestionLine(kQuestions[i], kOperations[i]), kOperations[i]);
    double seconds = 0;
    for (auto _ : state) {
        const AudioClip clip = voice->Synthesise(words);
        seconds = clip ? clip->Length() : 0;
        benchmark::DoNotOptimize(clip);
    }
    state.counters["spoken_s"] = seconds;
}
BENCHMARK(BM_SynthesiseQuestion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PracticeFrameIdle(benchmark::State& state) {
    const bool withVoice = state.range(0) == 1;
    std::unique_ptr<Speech> voice;
    if (withVoice) {
        voice = EspeakSpeech::Open();
        if (!voice) {
            state.SkipWithError("espeak-ng does not start");
            return;
        }
    }
    Practice practice(std::make_unique<RecordingAudioOut>(), std::move(voice));
    preferences().SetInt(kReadQuestionsKey, withVoice ? 1 : 0);
    for (auto _ : state) {
        practice.engine->Tick(Engine::kFrame);
    }
    state.SetLabel(withVoice ? "espeak-ng installed, reading questions" : "no voice");
}
BENCHMARK(BM_PracticeFrameIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A clip as a 16-bit mono WAV file.
bool WriteWav(const std::string& file, const AudioClipData& clip) {
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            out.put(char((value >> (8 * b)) & 0xff));
        }
    };
    const auto data = std::uint32_t(clip.samples.size() * 2);
    out.write("RIFF", 4);
    put(36 + data, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(std::uint32_t(clip.sampleRate), 4);
    put(std::uint32_t(clip.sampleRate * 2), 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(data, 4);
    for (const float s : clip.samples) {
        const float c = s > 1.0f ? 1.0f : s < -1.0f ? -1.0f : s;
        put(std::uint32_t(std::uint16_t(std::int16_t(c * 32767.0f))), 2);
    }
    return bool(out);
}

bool WriteQuestionWavs(const std::string& folder) {
    auto voice = EspeakSpeech::Open();
    if (!voice) {
        return false;
    }
    for (std::size_t i = 0; i < std::size(kQuestions); ++i) {
        const std::string words =
            SpokenQuestion(ReadQuestionLine(kQuestions[i], kOperations[i]), kOperations[i]);
        const AudioClip clip = voice->Synthesise(words);
        const std::string file = folder + "/question-" + std::to_string(i + 1) + ".wav";
        if (!clip || !WriteWav(file, *clip)) {
            return false;
        }
        std::printf("%s: \"%s\"\n", file.c_str(), words.c_str());
    }
    return true;
}

}  // namespace
}  // namespace zalvoria

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        constexpr std::string_view kFlag = "--wav-dir=";
        if (std::string_view(argv[i]).substr(0, kFlag.size()) == kFlag) {
            if (!zalvoria::WriteQuestionWavs(std::string(argv[i] + kFlag.size()))) {
                std::fprintf(stderr, "cannot write the spoken questions\n");
                return 1;
            }
        } else {
            rest.push_back(argv[i]);
        }
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
