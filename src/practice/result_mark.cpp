/*
 * Picks the picture and the colour by one shared index, then makes the object active and restarts
 * its animation.
 */
#include "practice/result_mark.h"

#include <cstddef>

#include "platform/core/game_object.h"
#include "platform/engine/engine.h"

namespace zalvoria {

void ShowResultMark(VectorImage& svgResult, const std::vector<std::string>& images,
                    const std::vector<Color>& colours, int mark) {
    // A negative mark becomes a huge index here, so it counts as having no entry in either list.
    const auto at = std::size_t(mark);
    svgResult.image = at < images.size() ? images[at] : std::string();
    if (at < colours.size()) {
        svgResult.color = colours[at];
    }
    GameObject& markObject = svgResult.gameObject();
    markObject.SetActive(true);
    engine().tweens().Restart(markObject, "appear");
}

}  // namespace zalvoria
