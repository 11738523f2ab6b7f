#pragma once

#include <memory>

#include "platform/audio/audio_out.h"

namespace zalvoria {

// The sound card through SDL_mixer. When no device opens (no sound card, as in CI) it writes
// one line to the debug log and gives an output that plays nothing, so the game runs silent.
std::unique_ptr<AudioOut> OpenSdlAudio();

}  // namespace zalvoria
