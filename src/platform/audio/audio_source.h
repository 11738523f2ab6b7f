#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_out.h"
#include "platform/core/component.h"

namespace zalvoria {

// Plays a clip from an object through the installed sound output. Changing `volume` while it
// plays takes effect at the next Play or SetVolume; the voice stops with its object.
class AudioSource : public Component {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);

    AudioClip clip;
    float volume = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    void SetVolume(float v);
    bool isPlaying() const;

    void OnDetached() override { Stop(); }

private:
    AudioOut::Voice voice_ = 0;
};

}  // namespace zalvoria
