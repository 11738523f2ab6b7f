#pragma once

#include "scenes/set_catalogue.h"

namespace zalvoria {

class World;

// A set's level selection: its 1000 numbered level buttons in four tabs of 250 over one scroll
// view, "Total Solve : n / 1000" above them. Solved questions are green with a star, the next
// open one is yellow, the rest are locked; it opens on the tab and place of the next open
// question. A level button opens the practice at its question; back goes to the operation's menu.
//
// Objects: "Canvas/Header/Back", "Canvas/Total", "Canvas/Tabs/Tab 1".., the buttons
// "Canvas/Levels/Buttons/Level 1".. (child i of "Buttons" opens question i), and the set's
// records on "Level Selection".
void BuildLevelSelectionScene(World& world, const SetRecord& record);

// The buttons per tab and the tabs, as the scrolling of the next open question assumes.
inline constexpr int kLevelButtons = 1000;

}  // namespace zalvoria
