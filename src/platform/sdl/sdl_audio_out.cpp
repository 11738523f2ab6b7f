#include "platform/sdl/sdl_audio_out.h"

#include <SDL2/SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/services.h"
#include "platform/sdl/mixer_library.h"
#include "platform/services/debug_log.h"
#include "platform/services/frame_wake.h"

namespace zalvoria {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;
// The devices' buffers, in frames, and so how often SDL's audio threads wake to mix. Each wake
// costs about the same whatever it mixes (some 70 to 90 µs of a core on a quiet virtual machine,
// most of it the sleep and the wake themselves), so with the music on the wakes are what a still
// screen costs; an effect is mixed in at its device's next wake, so it starts within one buffer.
//   - Effects: 1024 frames (23 ms, 43 wakes a second), a device that sleeps once they are over.
//   - The music on a stream of its own, where the driver takes two (a desktop's sound server,
//     ALSA's mixing device): 8192 frames (186 ms, 5 wakes a second). Only its start and stop
//     wait for it, and effects keep their own quick device beside it.
//   - The music and the effects on one device, where the driver takes only one stream (SDL's
//     dummy driver, a sound card opened alone): 4096 frames (93 ms, 11 wakes a second), so an
//     effect waits at most about the tenth of a second a tap's answer may take to feel immediate.
// Changing a device's size means closing it, which waits for two of its buffers, so a size is
// never changed on a tap.
constexpr int kEffectFrames = 1024;
constexpr int kMusicStreamFrames = 8192;
constexpr int kMusicFrames = 4096;  // the music sharing the effects' device
constexpr int kMusicStreamRate = 44100;
// How soon a device due to close is looked at again while the screen moves.
constexpr double kStillAgainSeconds = 0.25;
void SoundEnded(int) {
    WakeFrameLoop();  // the loop then asks whether the device may sleep
}

bool OpenDevice(const MixerLibrary& mix, int frames) {
    return mix.OpenAudio(44100, AUDIO_S16SYS, 2, frames) == 0;
}

double Now() {
    return double(SDL_GetTicks64()) / 1000.0;
}

class SdlAudioOut;
SdlAudioOut* live = nullptr;

// The device through SDL_mixer. Each clip is converted to the device's format once, the first
// time it plays, and kept. Voices are our own numbers: a mixer channel is reused by later
// sounds, and a voice whose channel went to another sound (or that played before the device
// last slept) has ended.
//
// One looping voice at a time (the music) does not take a channel: it is kept once, as mono
// 16-bit samples, and copied out at the voice's volume from where it last stopped, either by a
// device of its own with a deep buffer (SDL's audio without the mixer), or, where the driver
// opens only one device, by the mixer's music hook, so that device can be opened again with
// another buffer in the middle of the tune and the tune goes on. Which of the two the driver
// allows is found the first time the music plays, and kept. A clip made later (see AudioClipData)
// is made and converted after the frame on screen has been shown (StartWaitingSounds()), not in
// Play().
class SdlAudioOut final : public AudioOut {
public:
    SdlAudioOut() { live = this; }

    ~SdlAudioOut() override {
        live = nullptr;
        loop_.voice = 0;
        CloseMusicStream();
        Sleep();
        for (auto& [clip, sound] : sounds_) {
            mix_->FreeChunk(sound.chunk);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::optional<double> SleepWhenQuiet(double quietSeconds, bool still) {
        const bool musicOnMixer = loop_.voice != 0 && !musicDevice_;
        const bool streamIdle = musicDevice_ != 0 && loop_.voice == 0;
        if (!awake_ && !streamIdle) {
            return std::nullopt;
        }
        if (!waiting_.empty() ||
            (awake_ && (mix_->Playing(-1) > 0 || (musicOnMixer && frames_ == kMusicFrames)))) {
            quietSince_.reset();
            return std::nullopt;
        }
        const double now = Now();
        if (!quietSince_) {
            quietSince_ = now;
        }
        const double left = *quietSince_ + quietSeconds - now;
        if (left > 0) {
            return left;
        }
        if (!still) {
            return kStillAgainSeconds;  // closing waits for the device's buffers: not mid-motion
        }
        if (streamIdle) {
            CloseMusicStream();
        }
        if (musicOnMixer) {
            // The music started while effects had the device: its buffer, now that they ended.
            Reopen(kMusicFrames);
        } else {
            Sleep();
        }
        return std::nullopt;
    }

    int Frames() const { return frames_; }
    int MusicFrames() const { return musicDevice_ ? kMusicStreamFrames : 0; }

    void StartWaiting() {
        std::vector<Waiting> starting;
        starting.swap(waiting_);
        for (const Waiting& w : starting) {
            Start(w.voice, w.clip, w.volume, w.loop);
        }
    }

    Voice Play(const AudioClip& clip, float volume, bool loop) override {
        if (!clip || clip->SampleCount() == 0 || clip->sampleRate <= 0 || broken_) {
            return 0;
        }
        if (clip->MadeLater() && !Converted(clip, loop)) {
            const Voice voice = nextVoice_++;
            waiting_.push_back({voice, clip, volume, loop});
            return voice;
        }
        return Start(nextVoice_++, clip, volume, loop) ? nextVoice_ - 1 : 0;
    }

    void Stop(Voice voice) override {
        if (voice == 0) {
            return;
        }
        std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
        if (voice == loop_.voice) {
            SetLoop(0, nullptr, 0, false);
        } else if (const int channel = ChannelOf(voice); channel >= 0) {
            mix_->HaltChannel(channel);
        }
    }

    void SetVolume(Voice voice, float volume) override {
        for (Waiting& w : waiting_) {
            if (w.voice == voice) {
                w.volume = volume;
            }
        }
        if (voice != 0 && voice == loop_.voice) {
            std::lock_guard lock(loop_.mutex);
            loop_.level = Level(volume);
        } else if (const int channel = ChannelOf(voice); channel >= 0) {
            mix_->Volume(channel, Level(volume));
        }
    }

    bool IsPlaying(Voice voice) const override {
        if (voice == 0) {
            return false;
        }
        if (voice == loop_.voice ||
            std::any_of(waiting_.begin(), waiting_.end(),
                        [voice](const Waiting& w) { return w.voice == voice; })) {
            return true;
        }
        const int channel = ChannelOf(voice);
        return channel >= 0 && mix_->Playing(channel) != 0;
    }

private:
    struct Waiting {
        Voice voice = 0;
        AudioClip clip;
        float volume = 1.0f;
        bool loop = false;
    };

    // The looping voice the music hook plays; the hook runs on SDL's audio thread.
    struct Loop {
        std::mutex mutex;
        Voice voice = 0;                       // frame loop's thread only
        const std::vector<Sint16>* samples{};  // mono, the playing device's rate; under `mutex`
        std::size_t at = 0;                    // under `mutex`
        int level = MIX_MAX_VOLUME;            // under `mutex`
        bool ownStream = false;                // played by the music's device, not the hook
    };

    // Copies the next `frames` of the loop into `frame`, the same value on each of `channels`.
    // Under the loop's mutex.
    static void CopyLoop(Loop& loop, Sint16* frame, int frames, int channels) {
        const std::vector<Sint16>& samples = *loop.samples;
        if (loop.at >= samples.size()) {
            loop.at = 0;
        }
        while (frames > 0) {
            const int run =
                int(std::min<std::size_t>(std::size_t(frames), samples.size() - loop.at));
            const Sint16* from = samples.data() + loop.at;
            for (int f = 0; f < run; ++f) {
                const auto value = Sint16(int(from[f]) * loop.level / MIX_MAX_VOLUME);
                for (int c = 0; c < channels; ++c) {
                    *frame++ = value;
                }
            }
            frames -= run;
            loop.at += std::size_t(run);
            if (loop.at == samples.size()) {
                loop.at = 0;
            }
        }
    }

    // The mixer's music hook, on the mixer's audio thread.
    static void PlayLoop(void* self, Uint8* stream, int bytes) {
        auto& out = *static_cast<SdlAudioOut*>(self);
        Loop& loop = out.loop_;
        std::lock_guard lock(loop.mutex);
        if (loop.ownStream || !loop.samples || loop.samples->empty()) {
            return;
        }
        const int channels = std::max(out.channels_, 1);
        CopyLoop(loop, reinterpret_cast<Sint16*>(stream), bytes / int(sizeof(Sint16)) / channels,
                 channels);
    }

    // The music's own device, mono, on its own audio thread.
    static void PlayStream(void* self, Uint8* stream, int bytes) {
        Loop& loop = static_cast<SdlAudioOut*>(self)->loop_;
        std::lock_guard lock(loop.mutex);
        if (!loop.ownStream || !loop.samples || loop.samples->empty()) {
            std::memset(stream, 0, std::size_t(bytes));
            return;
        }
        CopyLoop(loop, reinterpret_cast<Sint16*>(stream), bytes / int(sizeof(Sint16)), 1);
    }

    // Plays the looping voice on a device of its own: false when that device does not open.
    bool StartMusicStream(Voice voice, const AudioClip& clip, int level) {
        if (!musicDevice_) {
            SDL_AudioSpec want{};
            want.freq = kMusicStreamRate;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = kMusicStreamFrames;
            want.callback = PlayStream;
            want.userdata = this;
            SDL_AudioSpec got{};
            musicDevice_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
            if (!musicDevice_) {
                return false;
            }
            SDL_PauseAudioDevice(musicDevice_, 0);
        }
        const std::vector<Sint16>* samples = LoopSamplesFor(clip, kMusicStreamRate);
        if (!samples) {
            return false;
        }
        loopClip_ = clip;
        SetLoop(voice, samples, level, true);
        return true;
    }

    // Closes the music's own device (waiting for its buffers to play out).
    void CloseMusicStream() {
        if (!musicDevice_) {
            return;
        }
        {
            std::lock_guard lock(loop_.mutex);
            if (loop_.ownStream) {
                loop_.samples = nullptr;
                loop_.ownStream = false;
            }
        }
        SDL_CloseAudioDevice(musicDevice_);
        musicDevice_ = 0;
    }

    // Plays a made clip: the looping voice through the hook while the hook is free and the
    // device takes 16-bit samples, any other on a channel of its own.
    bool Start(Voice voice, const AudioClip& clip, float volume, bool loop) {
        const bool hooked = loop && loop_.voice == 0;
        if (hooked && twoStreams_ == 1 && StartMusicStream(voice, clip, Level(volume))) {
            return true;
        }
        if (!Wake(hooked ? kMusicFrames : kEffectFrames)) {
            return false;
        }
        if (hooked && twoStreams_ < 0) {
            // The first music: with the mixer's device open, a second device opens only where
            // the driver takes two streams.
            twoStreams_ = StartMusicStream(voice, clip, Level(volume)) ? 1 : 0;
            if (twoStreams_ == 1) {
                return true;
            }
        }
        if (hooked && format_ == AUDIO_S16SYS) {
            if (const std::vector<Sint16>* samples = LoopSamplesFor(clip, frequency_)) {
                loopClip_ = clip;
                SetLoop(voice, samples, Level(volume), false);
                return true;
            }
            return false;
        }
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) {
            return false;
        }
        const int channel = FreeChannel();
        if (channel < 0) {
            return false;
        }
        mix_->Volume(channel, Level(volume));
        if (mix_->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
            return false;
        }
        voices_.erase(owner_[std::size_t(channel)]);
        owner_[std::size_t(channel)] = voice;
        voices_[voice] = channel;
        return true;
    }

    void SetLoop(Voice voice, const std::vector<Sint16>* samples, int level, bool ownStream) {
        std::lock_guard lock(loop_.mutex);
        loop_.voice = voice;
        loop_.samples = samples;
        loop_.at = 0;
        loop_.level = level;
        loop_.ownStream = ownStream && voice != 0;
        if (!voice) {
            loopClip_.reset();
        }
    }

    // Whether the clip's converted form is at hand for the way it would play.
    bool Converted(const AudioClip& clip, bool loop) const {
        if (loop && loop_.voice == 0) {
            const auto it = loops_.find(clip.get());
            return it != loops_.end() &&
                   it->second.rate ==
                       (musicDevice_ || twoStreams_ == 1 ? kMusicStreamRate : frequency_);
        }
        return sounds_.count(clip.get()) != 0;
    }

    // Opens the device with a buffer of `frames` when it sleeps; an open one is kept as it is.
    // The first failure is said once; from then on the game is silent.
    bool Wake(int frames) {
        if (awake_) {
            return true;
        }
        if (broken_) {
            return false;
        }
        if (!mix_) {
            std::string failure;
            mix_ = OpenMixerLibrary(failure);
            if (!mix_) {
                Log("no sound device, the game plays silent: " + failure);
                broken_ = true;
                return false;
            }
        }
        if (!Open(frames)) {
            Log(std::string("no sound device, the game plays silent: ") + SDL_GetError());
            broken_ = true;
            return false;
        }
        quietSince_.reset();
        return true;
    }

    bool Open(int frames) {
        if (!OpenDevice(*mix_, frames)) {
            return false;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        mix_->QuerySpec(&frequency, &format, &channels);
        if (frequency != frequency_ || format != format_ || channels != channels_) {
            for (auto& [clip, sound] : sounds_) {
                mix_->FreeChunk(sound.chunk);
            }
            sounds_.clear();
            std::lock_guard lock(loop_.mutex);
            if (!loop_.ownStream) {
                loop_.samples = nullptr;
            }
            frequency_ = frequency;
            format_ = format;
            channels_ = channels;
        }
        owner_.assign(
            std::size_t(mix_->AllocateChannels(std::max(int(owner_.size()), kFirstChannels))), 0);
        mix_->ChannelFinished(SoundEnded);
        awake_ = true;
        frames_ = frames;
        if (loop_.voice != 0 && !musicDevice_) {
            // The tune goes on where it was (converted again if the device changed its format).
            const std::vector<Sint16>* samples =
                format_ == AUDIO_S16SYS ? LoopSamplesFor(loopClip_, frequency_) : nullptr;
            std::lock_guard lock(loop_.mutex);
            loop_.samples = samples;
            if (samples && loop_.at >= samples->size()) {
                loop_.at = 0;
            }
        }
        mix_->HookMusic(PlayLoop, this);
        return true;
    }

    // The device again with another buffer, the music carrying on. What the old buffer still
    // held when it closed is played again rather than skipped.
    void Reopen(int frames) {
        const int was = frames_;
        Close();
        {
            std::lock_guard lock(loop_.mutex);
            if (loop_.samples && !loop_.samples->empty()) {
                const std::size_t size = loop_.samples->size();
                loop_.at = (loop_.at + size - std::size_t(was) % size) % size;
            }
        }
        if (!Open(frames)) {
            Log(std::string("no sound device, the game plays silent: ") + SDL_GetError());
            broken_ = true;
            SetLoop(0, nullptr, 0, false);
        }
    }

    void Close() {
        mix_->HookMusic(nullptr, nullptr);
        mix_->ChannelFinished(nullptr);
        mix_->HaltChannel(-1);
        mix_->CloseAudio();
        voices_.clear();
        std::fill(owner_.begin(), owner_.end(), 0);
        awake_ = false;
        frames_ = 0;
    }

    void Sleep() {
        if (!awake_) {
            return;
        }
        Close();
        if (!musicDevice_) {
            SetLoop(0, nullptr, 0, false);
        }
    }

    struct Sound {
        AudioClip clip;  // held, so its address is never reused for another clip
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    struct LoopSound {
        AudioClip clip;  // held, as above
        int rate = 0;
        std::vector<Sint16> samples;
    };

    static int Level(float volume) {
        return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    int ChannelOf(Voice voice) const {
        const auto it = voices_.find(voice);
        return it == voices_.end() ? -1 : it->second;
    }

    // A channel with nothing playing; more channels when all are busy, up to a limit.
    int FreeChannel() {
        for (int pass = 0; pass < 2; ++pass) {
            for (int channel = 0; channel < int(owner_.size()); ++channel) {
                if (!mix_->Playing(channel)) {
                    return channel;
                }
            }
            if (owner_.size() >= std::size_t(kMostChannels)) {
                break;
            }
            owner_.resize(std::size_t(mix_->AllocateChannels(int(owner_.size()) * 2)), 0);
        }
        return -1;
    }

    // The clip's samples converted by SDL to `format`, `channels` and `rate`.
    static std::vector<Uint8> Convert(const AudioClip& clip, Uint16 format, int channels,
                                      int rate) {
        std::vector<Uint8> bytes;
        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, format, Uint8(channels), rate);
        if (!stream) {
            return bytes;
        }
        bool put = false;
        clip->UseSamples([&](const std::vector<float>& samples) {
            put = SDL_AudioStreamPut(stream, samples.data(), int(samples.size() * sizeof(float))) ==
                      0 &&
                  SDL_AudioStreamFlush(stream) == 0;
        });
        if (put) {
            bytes.resize(std::size_t(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, bytes.data(), int(bytes.size()));
            bytes.resize(std::size_t(std::max(got, 0)));
        }
        SDL_FreeAudioStream(stream);
        return bytes;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = sounds_.find(clip.get()); it != sounds_.end()) {
            return it->second.chunk;
        }
        // A clip held by nothing but this copy (a line read aloud and replaced since) is never
        // played again: its copy goes before a new one is made. Freeing a chunk halts it first.
        for (auto it = sounds_.begin(); it != sounds_.end();) {
            if (it->second.clip.use_count() == 1) {
                mix_->FreeChunk(it->second.chunk);
                it = sounds_.erase(it);
            } else {
                ++it;
            }
        }
        Sound sound{clip, Convert(clip, format_, channels_, frequency_), nullptr};
        if (sound.bytes.empty()) {
            return nullptr;
        }
        sound.chunk = mix_->QuickLoad_RAW(sound.bytes.data(), Uint32(sound.bytes.size()));
        if (!sound.chunk) {
            return nullptr;
        }
        return sounds_.emplace(clip.get(), std::move(sound)).first->second.chunk;
    }

    // The loop's mono samples at `rate`, converted once (again if it was kept at another rate).
    const std::vector<Sint16>* LoopSamplesFor(const AudioClip& clip, int rate) {
        if (!clip) {
            return nullptr;
        }
        if (auto it = loops_.find(clip.get()); it != loops_.end() && it->second.rate == rate) {
            return &it->second.samples;
        }
        const std::vector<Uint8> bytes = Convert(clip, AUDIO_S16SYS, 1, rate);
        if (bytes.size() < sizeof(Sint16)) {
            return nullptr;
        }
        LoopSound sound{clip, rate, std::vector<Sint16>(bytes.size() / sizeof(Sint16))};
        std::memcpy(sound.samples.data(), bytes.data(), sound.samples.size() * sizeof(Sint16));
        const std::vector<Sint16>* kept = nullptr;
        {
            std::lock_guard lock(loop_.mutex);  // a device may be playing the copy it replaces
            LoopSound& slot = loops_[clip.get()];
            if (loop_.samples == &slot.samples) {
                loop_.samples = nullptr;
            }
            slot = std::move(sound);
            kept = &slot.samples;
        }
#ifdef __GLIBC__
        // Making and converting a long clip passes megabytes through the heap that only this
        // copy outlives; hand them back rather than keep them resident for the whole run.
        malloc_trim(0);
#endif
        return kept;
    }

    const MixerLibrary* mix_ = nullptr;  // loaded with the first sound
    bool awake_ = false, broken_ = false;
    SDL_AudioDeviceID musicDevice_ = 0;  // the music's own device, while open
    int twoStreams_ = -1;                // whether the driver opens a second device; -1 unknown
    int frames_ = 0;                     // the open device's buffer; 0 while it sleeps
    std::optional<double> quietSince_;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    Voice nextVoice_ = 1;
    std::vector<Voice> owner_;  // the voice each channel last played, 0 for none
    std::map<Voice, int> voices_;
    std::map<const AudioClipData*, Sound> sounds_;
    std::map<const AudioClipData*, LoopSound> loops_;
    std::vector<Waiting> waiting_;
    Loop loop_;
    AudioClip loopClip_;
};

}  // namespace

std::unique_ptr<AudioOut> OpenSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("no sound device, the game plays silent: ") + SDL_GetError());
        return std::make_unique<SilentAudioOut>();
    }
    return std::make_unique<SdlAudioOut>();
}

std::optional<double> LetQuietSoundSleep(double quietSeconds, bool still) {
    return live ? live->SleepWhenQuiet(quietSeconds, still) : std::nullopt;
}

void StartWaitingSounds() {
    if (live) {
        live->StartWaiting();
    }
}

int SoundBufferFrames() {
    return live ? live->Frames() : 0;
}

int MusicStreamFrames() {
    return live ? live->MusicFrames() : 0;
}

}  // namespace zalvoria
