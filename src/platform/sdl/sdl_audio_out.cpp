#include "platform/sdl/sdl_audio_out.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 64;

// The device through SDL_mixer. Each clip is converted to the device's format once, the first
// time it plays, and kept. Voices are our own numbers: a mixer channel is reused by later
// sounds, and a voice whose channel went to another sound has ended.
class SdlAudioOut final : public AudioOut {
public:
    SdlAudioOut() {
        int frequency = 0, channels = 0;
        Mix_QuerySpec(&frequency, &format_, &channels);
        frequency_ = frequency;
        channels_ = channels;
        owner_.assign(std::size_t(Mix_AllocateChannels(kFirstChannels)), 0);
    }

    ~SdlAudioOut() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, sound] : sounds_) {
            Mix_FreeChunk(sound.chunk);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    Voice Play(const AudioClip& clip, float volume, bool loop) override {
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
        if (!clip || clip->samples.empty() || clip->sampleRate <= 0) {
            return nullptr;
        }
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

    int frequency_ = 0;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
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
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log(std::string("no sound device, the game plays silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioOut>();
    }
    return std::make_unique<SdlAudioOut>();
}

}  // namespace zalvoria
