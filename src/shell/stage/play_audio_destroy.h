#pragma once

#include "shell/stage/one_shot_player.h"

namespace zalvoria {

// The effect player as a plain behaviour without a class-wide slot, for objects that bind their
// own sounds: the same one-shot play as PlayAudio.
class PlayAudioDestroy final : public OneShotPlayer {};

}  // namespace zalvoria
