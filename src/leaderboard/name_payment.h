#pragma once

#include <string>

namespace zalvoria {

// What a paid change of name does with the gem and the stored name, shared by every panel that
// sells one (home, leaderboard, the end of a competition run): the gem is taken when the change
// is asked for and comes back, with the old name, when the service answers that another player
// has the name.

// Takes `gems` from the scene's gem manager (a negative count gives them back). False, and
// nothing taken, when the balance is too small.
bool PayForName(int gems);

// Puts `old` back under `key` (or removes the key when there was no name), unless the player
// chose yet another name than `refused` meanwhile.
void PutNameBack(const std::string& key, const std::string& refused, const std::string& old);

// What a refused name gives back, in one save: the gem, and `old` under `key` as PutNameBack
// does. A crash in between cannot keep one without the other.
void GiveNameBack(const std::string& key, const std::string& refused, const std::string& old);

}  // namespace zalvoria
