#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_out.h"

namespace zalvoria {

// The sound card through SDL_mixer (loaded with the first sound, see mixer_library.h). The
// device is opened at the first sound, not before, and closed again a moment after the last
// voice ends: an open device wakes its thread 43 times a second even to play silence, 11 times
// with the music's larger buffer. The next sound opens it
// again (a few milliseconds, measured by bench/sound_wake_bench). When no device opens (no sound
// card, as in CI) it writes one line to the debug log and plays nothing from then on, so the game
// runs silent.
std::unique_ptr<AudioOut> OpenSdlAudio();

// Closes the open sound device once no voice has played for `quietSeconds`. Returns the
// seconds until it should be asked again; nothing when there is no need (the device sleeps,
// or a voice plays and its end wakes the frame loop). The window's loop calls it before it
// waits.
inline constexpr double kQuietSoundSeconds = 3.0;
// The same call gives the music its larger buffer once effects that had the device are over.
std::optional<double> LetQuietSoundSleep(double quietSeconds = kQuietSoundSeconds);

// Makes and starts the sounds whose clips are made later (the music) that were asked to play
// since the last call. The window's loop calls it once its frame is on screen, so a long clip
// never holds up the first frame.
void StartWaitingSounds();

// The open device's buffer in frames (larger while the music plays); 0 while it sleeps.
int SoundBufferFrames();

}  // namespace zalvoria
