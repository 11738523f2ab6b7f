#pragma once

#include "outreach/outreach_links.h"

namespace zalvoria {

class World;

// "settings": the music and effect volumes with the music switch, the player's name, the class
// leaderboard server, and "Reset progress" behind a confirmation and the parent gate. On a build
// with store pages in `links`, also "Invite a friend" and "For parents" (behind the gate).
void BuildSettingsScene(World& world, const OutreachLinks& links = BuiltOutreachLinks());

}  // namespace zalvoria
