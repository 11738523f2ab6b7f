/*
 * Imitates a voice by arithmetic on game time: Speak records the line and sets an end time, and
 * IsSpeaking compares the clock with it, so nothing has to run when a line ends.
 */
#include "platform/headless/recording_speech.h"

#include "platform/core/game_time.h"
#include "platform/services/debug_log.h"
#include "platform/services/language.h"

namespace zalvoria {
namespace {
// About how long a voice takes for a character of text at the game's rate.
constexpr double kSecondsPerCharacter = 0.065;
}  // namespace

void RecordingSpeech::Speak(std::string_view text, float volume) {
    // Comes before the check below, so an empty or muted line still cuts off the one being read.
    Stop();
    if (text.empty() || !(volume > 0.0f)) {
        return;
    }
    const double now = Time().time;
    lines_.push_back({std::string(text), volume, now, std::string(CurrentVoice().espeakVoice)});
    // size() counts bytes: a 20-byte line lasts 1.3 seconds.
    endsAt_ = now + kSecondsPerCharacter * static_cast<double>(text.size());
    Log("read aloud: " + std::string(text));
}

void RecordingSpeech::Stop() {
    // Only a line cut short counts as a stop, not a call made in silence.
    if (IsSpeaking()) {
        ++stops_;
    }
    endsAt_ = 0.0;
}

bool RecordingSpeech::IsSpeaking() const {
    return Time().time < endsAt_;
}

std::vector<std::string> RecordingSpeech::Texts() const {
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const Line& line : lines_) {
        texts.push_back(line.text);
    }
    return texts;
}

}  // namespace zalvoria
