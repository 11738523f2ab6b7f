#include "platform/sdl/mixer_library.h"

#include <optional>

#include "platform/services/library_loader.h"

namespace zalvoria {

namespace {

std::optional<MixerLibrary> Open(std::string& failure) {
    void* library = OpenLibrary("libSDL2_mixer-2.0.so.0", "SDL_mixer", failure);
    if (!library) {
        return std::nullopt;
    }
    MixerLibrary m{};
    std::string& f = failure;
    const bool complete =
        TakeFunction(library, "SDL_mixer", "Mix_OpenAudio", m.OpenAudio, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_QuerySpec", m.QuerySpec, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_AllocateChannels", m.AllocateChannels, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_ChannelFinished", m.ChannelFinished, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_HaltChannel", m.HaltChannel, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_CloseAudio", m.CloseAudio, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_Volume", m.Volume, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_PlayChannelTimed", m.PlayChannelTimed, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_Playing", m.Playing, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_QuickLoad_RAW", m.QuickLoad_RAW, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_FreeChunk", m.FreeChunk, f) &&
        TakeFunction(library, "SDL_mixer", "Mix_HookMusic", m.HookMusic, f);
    if (!complete) {
        return std::nullopt;
    }
    return m;
}

}  // namespace

const MixerLibrary* OpenMixerLibrary(std::string& failure) {
    static std::string why;
    static const std::optional<MixerLibrary> opened = Open(why);
    failure = why;
    return opened ? &*opened : nullptr;
}

}  // namespace zalvoria
