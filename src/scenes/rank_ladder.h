#pragma once

#include "progression/player_exp_manager.h"

namespace zalvoria {

// The ranks a player climbs with experience: the first few come within a handful of first
// solves (the first solve of question k earns k points), the later ones take whole sets.
PlayerExpManager::LevelExp RankLadder();

}  // namespace zalvoria
