#pragma once

#include <optional>
#include <string>

namespace zalvoria {

class Random;

// How a player's name is settled before it is stored or sent to the leaderboard service:
// - absent, empty or exactly one blank: "Player" followed by a number drawn from 0 to 9998
//   (a fresh draw each time);
// - then, 2 characters or fewer (counted as Unicode characters, not bytes): two blanks are
//   appended.
// Nothing else changes: no trimming, no length limit, and two or more blanks stay.
std::string ApplyDisplayNameRule(const std::optional<std::string>& name, Random& random);

// Typed text as the name panels take it: every zero-width space (U+200B) at its start and its
// end removed, ordinary blanks kept.
std::string CleanTypedName(std::string text);

// The number of Unicode characters of UTF-8 text.
std::size_t CharacterCount(const std::string& text);

}  // namespace zalvoria
