/*
 * Simulates playback by comparing game time with the end time stored for each voice. Voices are
 * only ever appended, so an id stays tied to its play, even after Clear empties the list of plays.
 */
#include "platform/headless/recording_audio_out.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/game_time.h"

namespace zalvoria {

AudioOut::Voice RecordingAudioOut::Play(const AudioClip& clip, float volume, bool loop) {
    if (!clip) {
        return 0;
    }
    const double now = Time().time;
    plays_.push_back({clip->name, volume, loop, now});
    voices_.push_back({now + clip->Length(), loop, false});
    // The new size is the id: the first voice is 1, which keeps 0 for a missing clip.
    return static_cast<Voice>(voices_.size());
}

void RecordingAudioOut::Stop(Voice voice) {
    if (voice >= 1 && voice <= static_cast<Voice>(voices_.size())) {
        voices_[voice - 1].stopped = true;
    }
}

void RecordingAudioOut::SetVolume(Voice, float) {}

bool RecordingAudioOut::IsPlaying(Voice voice) const {
    if (voice < 1 || voice > static_cast<Voice>(voices_.size())) {
        return false;
    }
    const VoiceState& v = voices_[voice - 1];
    if (v.stopped) {
        return false;
    }
    // A 2 s clip played at 10 s plays until just before 12 s.
    return v.loop || Time().time < v.endsAt;
}

}  // namespace zalvoria
