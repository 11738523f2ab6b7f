/*
 * Fills a table of SDL_mixer functions, from the linked module on a web page or from the shared
 * library elsewhere. OpenMixerLibrary does this on its first call and hands out the same table, or
 * the same failure, from then on.
 */
#include "platform/sdl/mixer_library.h"

#include <optional>

#include "platform/services/library_loader.h"

namespace zalvoria {

namespace {

#ifdef __EMSCRIPTEN__
// A page is one wasm module with SDL_mixer linked in: nothing to load.
std::optional<MixerLibrary> Open(std::string&) {
    // Filled by position, so the order must match the struct's fields; AllocateChannels,
    // HaltChannel and Playing share a signature, and swapping them would still compile.
    return MixerLibrary{&Mix_OpenAudio,       &Mix_QuerySpec,        &Mix_AllocateChannels,
                        &Mix_ChannelFinished, &Mix_HaltChannel,      &Mix_CloseAudio,
                        &Mix_Volume,          &Mix_PlayChannelTimed, &Mix_Playing,
                        &Mix_QuickLoad_RAW,   &Mix_FreeChunk,        &Mix_HookMusic};
}
#else
std::optional<MixerLibrary> Open(std::string& failure) {
    void* library = OpenLibrary("libSDL2_mixer-2.0.so.0", "SDL_mixer", failure);
    if (!library) {
        return std::nullopt;
    }
    MixerLibrary m{};
    const LibraryFunctions take(library, "SDL_mixer", failure);
    // Stops at the first function that cannot be taken, leaving the later pointers null; such a
    // partial table is not handed out.
    const bool complete =
        take.Take("Mix_OpenAudio", m.OpenAudio) && take.Take("Mix_QuerySpec", m.QuerySpec) &&
        take.Take("Mix_AllocateChannels", m.AllocateChannels) &&
        take.Take("Mix_ChannelFinished", m.ChannelFinished) &&
        take.Take("Mix_HaltChannel", m.HaltChannel) && take.Take("Mix_CloseAudio", m.CloseAudio) &&
        take.Take("Mix_Volume", m.Volume) &&
        take.Take("Mix_PlayChannelTimed", m.PlayChannelTimed) &&
        take.Take("Mix_Playing", m.Playing) && take.Take("Mix_QuickLoad_RAW", m.QuickLoad_RAW) &&
        take.Take("Mix_FreeChunk", m.FreeChunk) && take.Take("Mix_HookMusic", m.HookMusic);
    if (!complete) {
        return std::nullopt;
    }
    return m;
}
#endif

}  // namespace

const MixerLibrary* OpenMixerLibrary(std::string& failure) {
    static std::string why;
    // Runs once even when it fails, so a failed opening is not retried; the reason stays in `why`
    // for later callers.
    static const std::optional<MixerLibrary> opened = Open(why);
    failure = why;
    return opened ? &*opened : nullptr;
}

}  // namespace zalvoria
