#pragma once

#include <vector>

#include "platform/ui/draw_list.h"

namespace zalvoria {

// Which commands of the frame on screen come back unchanged in the next one: kept[i] is the
// index in `before` of `after[i]`, or -1 for a command that is new, changed or moved in the
// drawing order. The kept commands keep their order, so a pixel that only kept commands cover
// (or none) looks the same in both frames and need not be drawn again.
std::vector<int> KeptCommands(const std::vector<DrawCommand>& before,
                              const std::vector<DrawCommand>& after);

}  // namespace zalvoria
