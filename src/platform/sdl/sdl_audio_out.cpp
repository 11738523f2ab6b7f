#include "platform/sdl/sdl_audio_out.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/frame_wake.h"

namespace zalvoria {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;
void SoundEnded(int) {
    WakeFrameLoop();  // the loop then asks whether the device may sleep
}

bool OpenDevice() {
    return Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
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
class SdlAudioOut final : public AudioOut {
public:
    SdlAudioOut() { live = this; }

    ~SdlAudioOut() override {
        live = nullptr;
        Sleep();
        for (auto& [clip, sound] : sounds_) {
            Mix_FreeChunk(sound.chunk);
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::optional<double> SleepWhenQuiet(double quietSeconds) {
        if (!awake_) {
            return std::nullopt;
        }
        if (Mix_Playing(-1) > 0) {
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
        Sleep();
        return std::nullopt;
    }

    Voice Play(const AudioClip& clip, float volume, bool loop) override {
        if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || !Wake()) {
            return 0;
        }
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) {
            return 0;
        }
        const int channel = FreeChannel();
        if (channel < 0) {
            return 0;
        }
        Mix_Volume(channel, Level(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            return 0;
        }
        const Voice voice = nextVoice_++;
        voices_.erase(owner_[std::size_t(channel)]);
        owner_[std::size_t(channel)] = voice;
        voices_[voice] = channel;
        return voice;
    }

    void Stop(Voice voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
        }
    }

    void SetVolume(Voice voice, float volume) override {
        if (const int channel = ChannelOf(voice); channel >= 0) {
            Mix_Volume(channel, Level(volume));
        }
    }

    bool IsPlaying(Voice voice) const override {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

private:
    // Opens the device when it sleeps. The first failure is said once; from then on the game
    // is silent.
    bool Wake() {
        if (awake_) {
            return true;
        }
        if (broken_) {
            return false;
        }
        if (!OpenDevice()) {
            Log(std::string("no sound device, the game plays silent: ") + Mix_GetError());
            broken_ = true;
            return false;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (frequency != frequency_ || format != format_ || channels != channels_) {
            for (auto& [clip, sound] : sounds_) {
                Mix_FreeChunk(sound.chunk);
            }
            sounds_.clear();
            frequency_ = frequency;
            format_ = format;
            channels_ = channels;
        }
        owner_.assign(
            std::size_t(Mix_AllocateChannels(std::max(int(owner_.size()), kFirstChannels))), 0);
        Mix_ChannelFinished(SoundEnded);
        awake_ = true;
        quietSince_.reset();
        return true;
    }

    void Sleep() {
        if (!awake_) {
            return;
        }
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        voices_.clear();
        std::fill(owner_.begin(), owner_.end(), 0);
        awake_ = false;
    }

    struct Sound {
        AudioClip clip;  // held, so its address is never reused for another clip
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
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
                if (!Mix_Playing(channel)) {
                    return channel;
                }
            }
            if (owner_.size() >= std::size_t(kMostChannels)) {
                break;
            }
            owner_.resize(std::size_t(Mix_AllocateChannels(int(owner_.size()) * 2)), 0);
        }
        return -1;
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        if (auto it = sounds_.find(clip.get()); it != sounds_.end()) {
            return it->second.chunk;
        }
        SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_F32SYS, 1, clip->sampleRate, format_,
                                                     Uint8(channels_), frequency_);
        if (!stream) {
            return nullptr;
        }
        Sound sound{clip, {}, nullptr};
        if (SDL_AudioStreamPut(stream, clip->samples.data(),
                               int(clip->samples.size() * sizeof(float))) == 0 &&
            SDL_AudioStreamFlush(stream) == 0) {
            sound.bytes.resize(std::size_t(SDL_AudioStreamAvailable(stream)));
            const int got = SDL_AudioStreamGet(stream, sound.bytes.data(), int(sound.bytes.size()));
            sound.bytes.resize(std::size_t(std::max(got, 0)));
        }
        SDL_FreeAudioStream(stream);
        if (sound.bytes.empty()) {
            return nullptr;
        }
        sound.chunk = Mix_QuickLoad_RAW(sound.bytes.data(), Uint32(sound.bytes.size()));
        if (!sound.chunk) {
            return nullptr;
        }
        return sounds_.emplace(clip.get(), std::move(sound)).first->second.chunk;
    }

    bool awake_ = false, broken_ = false;
    std::optional<double> quietSince_;
    int frequency_ = 0;
    Uint16 format_ = 0;
    int channels_ = 0;
    Voice nextVoice_ = 1;
    std::vector<Voice> owner_;  // the voice each channel last played, 0 for none
    std::map<Voice, int> voices_;
    std::map<const AudioClipData*, Sound> sounds_;
};

}  // namespace

std::unique_ptr<AudioOut> OpenSdlAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("no sound device, the game plays silent: ") + SDL_GetError());
        return std::make_unique<SilentAudioOut>();
    }
    return std::make_unique<SdlAudioOut>();
}

std::optional<double> LetQuietSoundSleep(double quietSeconds) {
    return live ? live->SleepWhenQuiet(quietSeconds) : std::nullopt;
}

}  // namespace zalvoria
