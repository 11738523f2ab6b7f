/*
 * Compares each shown child's vertical extent with the view's height and sets its alpha to 1 or 0.
 */
#include "levels/scroll_culling.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void ScrollCulling::Refresh() {
    auto* view = gameObject().GetComponent<ScrollView>();
    if (view == nullptr || !view->content) {
        return;
    }
    view->Apply();
    GameObject& content = *view->content;
    // The extra half unit lets a child flush with the edge count as inside despite rounding.
    const float half = gameObject().size.y / 2 + 0.5f;
    for (const auto& child : content.children()) {
        if (!child->activeSelf()) {
            continue;
        }
        const float centre = content.localPosition.y + child->localPosition.y;
        // In a view 100 high the limit is 50.5: an unscaled child 20 high passes at centre 40 (50)
        // but not at 41 (51).
        const bool inside = std::abs(centre) + child->size.y * child->localScale.y / 2 <= half;
        child->alpha = inside ? 1.0f : 0.0f;
    }
}

}  // namespace zalvoria
