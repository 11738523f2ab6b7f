#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_out.h"

namespace zalvoria {

// The headless sound output: plays nothing but records every play with its volume, and keeps
// each voice "playing" for its clip's length of game time (a looping one until stopped), so
// code that waits for a sound to end behaves as with a sound card.
class RecordingAudioOut final : public AudioOut {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
        double at;  // game time of the play, in seconds
    };

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;

    const std::vector<Played>& plays() const { return plays_; }
    void Clear() { plays_.clear(); }

private:
    struct VoiceState {
        double endsAt;
        bool loop;
        bool stopped;
    };
    std::vector<Played> plays_;
    std::vector<VoiceState> voices_;  // voice id - 1
};

}  // namespace zalvoria
