#pragma once

#include <cstdint>

namespace zalvoria::run_gems {

// The gem balance as a competition run spends and earns it: the skill, the answer reveal, the
// change of name and the wave rewards all go through here.
//
// Until the game's gem manager is in, this reads and writes the same stored balance it keeps
// ("Total Gem", 10 on the first start, never below 0), written at once.
std::int32_t GetTotalGem();
void DecreaseGem(std::int32_t num);
void IncreaseGem(std::int32_t num);

}  // namespace zalvoria::run_gems
