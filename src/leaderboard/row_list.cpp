/*
 * Places the rows of a scroll view's content by sibling order, doing nothing without a view or
 * content.
 */
#include "leaderboard/row_list.h"

#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void RowList::Refresh() {
    auto* view = gameObject().GetComponent<ScrollView>();
    if (!view || !view->content) {
        return;
    }
    GameObject& content = *view->content;
    const float top = -content.size.y / 2 + padding;
    float index = 0;
    for (const auto& row : content.children()) {
        // With the defaults and a content 300 high, row centres stand at -90, 6, 102.
        row->localPosition.y = top + index * (rowHeight + spacing) + rowHeight / 2;
        index += 1;
    }
}

}  // namespace zalvoria
