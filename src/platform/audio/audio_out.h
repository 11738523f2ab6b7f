#pragma once
#include <memory>
#include <string>

namespace zalvoria {

struct AudioClipData;
using AudioClip = std::shared_ptr<const AudioClipData>;

// Where sounds go: a sound card (SDL_mixer), a recorder (headless runs), or nowhere. Voices
// are small ids; a voice that ended or never started answers false to IsPlaying.
//
// A backend that cannot open its device must still work: it plays nothing and reports every
// voice as finished, so the game runs silent.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    using Voice = int;
    // volume 0..1; loop repeats until stopped. Returns 0 when nothing could be played.
    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
};

// The output that audio sources play through, asked for at each play: the running services
// name where it comes from (see ServicesScope). Null while there is none; sources then play
// nothing.
AudioOut* InstalledAudioOut();
using AudioOutFinder = AudioOut* (*)();
void SetAudioOutFinder(AudioOutFinder finder);

}  // namespace zalvoria
