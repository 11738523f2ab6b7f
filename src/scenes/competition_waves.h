#pragma once

#include <vector>

#include "competition/wave.h"

namespace zalvoria {

class Assets;

// The competition's wave table, drawn from the shipped sets: the first waves few enemies with
// little sums, later waves more enemies, longer questions and the other operations. The last
// wave is played again and again once the others are done.
//
// Every wave's set is read through `assets`; a set that cannot be read gives that wave an empty
// text (its enemies never appear, which the spawning routine writes to the log).
std::vector<Wave> CompetitionWaves(const Assets& assets);

}  // namespace zalvoria
