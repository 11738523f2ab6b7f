#pragma once

#include <SDL2/SDL_mixer.h>

#include <string>

namespace zalvoria {

// SDL_mixer, opened when the first sound plays rather than when the game starts: it brings some
// thirty decoder and synthesiser libraries with it (FluidSynth, JACK, FLAC, Opus, ...) that the
// game never uses but the loader would map and relocate before the first frame. Only the
// functions the sound output uses are taken, under their own names less the "Mix_" prefix.
struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    int (*AllocateChannels)(int count);
    void (*ChannelFinished)(void (*finished)(int channel));
    int (*HaltChannel)(int channel);
    void (*CloseAudio)();
    int (*Volume)(int channel, int volume);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*Playing)(int channel);
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* bytes, Uint32 length);
    void (*FreeChunk)(Mix_Chunk* chunk);
    void (*HookMusic)(void (*mix)(void* data, Uint8* stream, int length), void* data);
};

// SDL_mixer, opened once and kept for the rest of the run; null when it cannot be opened or
// lacks a function, `failure` then says why. For the frame loop's thread.
const MixerLibrary* OpenMixerLibrary(std::string& failure);

}  // namespace zalvoria
