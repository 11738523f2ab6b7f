#pragma once

#include <string>
#include <vector>

#include "platform/ui/widgets.h"

namespace zalvoria {

// Shows the result mark: image number `mark` of `images` (none when there is no such entry) in
// colour number `mark` of `colours` (the mark's own colour when there is none), with its
// "appear" animation from the start.
void ShowResultMark(VectorImage& svgResult, const std::vector<std::string>& images,
                    const std::vector<Color>& colours, int mark);

}  // namespace zalvoria
