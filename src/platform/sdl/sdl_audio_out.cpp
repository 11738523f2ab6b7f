#include "platform/sdl/sdl_audio_out.h"

#include "platform/services.h"

namespace zalvoria {

std::unique_ptr<AudioOut> OpenSdlAudio() {
    return std::make_unique<SilentAudioOut>();
}

}  // namespace zalvoria
