#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_out.h"

namespace zalvoria {

// A voice that reads lines aloud. One line at a time: a new line stops the one still being
// read. The desktop makes the sound itself (EspeakSpeech) and plays it as an effect through the
// installed sound output; a browser hands the line to its own speech; tests record the lines.
class Speech {
public:
    virtual ~Speech() = default;
    // Reads `text` at `volume` (0 to 1); nothing at all at volume 0 or for an empty text, and
    // the line still being read stops either way.
    virtual void Speak(std::string_view text, float volume) = 0;
    // Stops the line being read, if any.
    virtual void Stop() = 0;
    virtual bool IsSpeaking() const = 0;
};

// For a platform with no voice: reads nothing.
class NoSpeech final : public Speech {
public:
    void Speak(std::string_view, float) override {}
    void Stop() override {}
    bool IsSpeaking() const override { return false; }
};

// A voice that turns each line into a clip and plays it through the installed sound output, so
// speech mixes with the effects on the one device.
class ClipSpeech : public Speech {
public:
    void Speak(std::string_view text, float volume) override;
    void Stop() override;
    bool IsSpeaking() const override;

protected:
    // The line as sound; null when it cannot be made.
    virtual AudioClip Synthesise(std::string_view text) = 0;

private:
    AudioOut::Voice voice_ = 0;
    AudioClip clip_;  // the line being read, kept while it plays
};

}  // namespace zalvoria
