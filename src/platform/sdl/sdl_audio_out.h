#pragma once

#include <memory>
#include <optional>

#include "platform/audio/audio_out.h"

namespace zalvoria {

// The sound card through SDL_mixer (loaded with the first sound, see mixer_library.h). The
// device is opened at the first sound, not before, and closed again a moment after the last
// voice ends: an open device wakes its thread 43 times a second even to play silence. The music
// plays on a device of its own with a deep buffer (5 wakes a second) where the driver opens two,
// and on the effects' device with a larger buffer (11 wakes a second) where it opens one. The next
// sound opens it again (a few milliseconds, measured by bench/sound_wake_bench). When no device
// opens (no sound card, as in CI) it writes one line to the debug log and plays nothing from then
// on, so the game runs silent.
std::unique_ptr<AudioOut> OpenSdlAudio();

// Closes the open sound device once no voice has played for `quietSeconds`. Returns the
// seconds until it should be asked again; nothing when there is no need (the device sleeps,
// or a voice plays and its end wakes the frame loop). The window's loop calls it before it
// waits.
// Closing a device waits for its last buffers to play out (up to half a second for the music's
// own device), so a device is closed only while the screen is `still`; asked while it moves, the
// call says when to ask again.
inline constexpr double kQuietSoundSeconds = 3.0;
// The same call gives the music its larger buffer once effects that had the device are over.
std::optional<double> LetQuietSoundSleep(double quietSeconds = kQuietSoundSeconds,
                                         bool still = true);

// Makes and starts the sounds whose clips are made later (the music) that were asked to play
// since the last call. The window's loop calls it once its frame is on screen, so a long clip
// never holds up the first frame.
void StartWaitingSounds();

// The open device's buffer in frames (larger while the music shares it); 0 while it sleeps.
int SoundBufferFrames();

// The buffer of the music's own device, where the driver opens one beside the effects'; 0 while
// it is closed or the music shares the effects' device.
int MusicStreamFrames();

}  // namespace zalvoria
