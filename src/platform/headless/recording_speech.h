#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/speech.h"

namespace zalvoria {

// The headless voice: reads nothing but keeps every line with its volume and game time, writes
// "read aloud: <line>" to the debug log, and counts a line as being read for a while that
// grows with its length (as a voice would take), until the next line or Stop.
class RecordingSpeech final : public Speech {
public:
    struct Line {
        std::string text;
        float volume;
        double at;            // game time, in seconds
        std::string voice{};  // the espeak-ng voice the line was for (VoiceStyle, language.h)
    };

    void Speak(std::string_view text, float volume) override;
    void Stop() override;
    bool IsSpeaking() const override;

    const std::vector<Line>& lines() const { return lines_; }
    // The texts alone, in order.
    std::vector<std::string> Texts() const;
    int stops() const { return stops_; }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    double endsAt_ = 0.0;
    int stops_ = 0;
};

}  // namespace zalvoria
