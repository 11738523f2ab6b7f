#pragma once

#include <string_view>

namespace zalvoria {

// Reads a line aloud as an effect: at the effect volume stored now ("Sfx Volume"), so nothing is
// read while the effects are turned down to nothing. A new line stops the one being read.
// Without installed services, nothing.
void ReadAloud(std::string_view text);
// Stops the line being read.
void StopReading();

// The preference key of the "Read questions to me" setting (1: each new question is read once
// it is drawn); missing reads as off.
inline constexpr const char* kReadQuestionsKey = "Read Questions";
bool ReadQuestionsOn();

}  // namespace zalvoria
