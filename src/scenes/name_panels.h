#pragma once

#include "scenes/kit/layout.h"
#include "scenes/kit/theme.h"

namespace zalvoria {

class GameObject;
struct InputField;
class PlayerInfo;
class World;

// The player-name panels over any screen that carries a PlayerInfo: the first-time panel
// ("Canvas/Name Panel": field, message, OK) and the change-name panel ("Canvas/Change Name
// Panel": field, message, Change for one gem, Cancel). Both start hidden; PlayerInfo opens the
// first one when no name is stored, and OpenChangeName() brings the second in.
void BuildNamePanels(World& world, GameObject& canvas, PlayerInfo& info);

// The longest name a child can type, in characters (code points): what the boards take.
inline constexpr int kLongestName = 25;

// The look of the panels' and the leaderboard screen's quieter buttons (Cancel, Load more):
// white, with the digit keys' blue caption.
inline constexpr kit::KeyLook kQuietButton{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::key},
    kit::colour::digitKey,
    52};

// "12 / 25" at `box` on `panel`: how much of the longest name the field holds, as it is typed.
void AddNameCount(World& world, GameObject& panel, InputField& field, const kit::Box& box);

// Shows the change-name panel with the current name in its field.
void OpenChangeName(PlayerInfo& info);

// The player's name on a screen ("Canvas/Name Bar"): the name ("Name") at the left, shown by
// `info`, and "Change Name" at the right, which brings in the change-name panel.
void MakeNameBar(World& world, GameObject& canvas, const kit::Box& box, PlayerInfo& info);

}  // namespace zalvoria
