/*
 * Splits the level buttons into tabs by activating one range of the container's children at a
 * time. Start picks the first tab from the manager's solved count, and ShowTab then updates both
 * the level buttons and the look of the tabs.
 */
#include "levels/level_selection_tab_controller.h"

#include <algorithm>

#include "levels/level_selection_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void LevelSelectionTabController::Start() {
    LevelSelectionManager& manager = LevelSelectionManager::Instance();
    // The tab to show depends on the manager's count; take it now if its start has not run.
    if (!manager.counted()) {
        manager.UpdateTotalSolve();
    }
    goParentLevelSelection = manager.goParentLevelSelection;
    groupCount = manager.groupCountPerTab;
    int tab = 0;
    for (int t = 0; t < int(goTabs.size()); ++t) {
        // With 100 buttons per tab, 250 solved gives tab 2 (250 < 300), and exactly 100 gives tab
        // 1. The product is 64-bit so it cannot overflow.
        if (std::int64_t(manager.currentQuestion) < std::int64_t(t + 1) * groupCount) {
            tab = t;
            break;
        }
    }
    ShowTab(tab);
}

void LevelSelectionTabController::ShowTab(int index) {
    shownTab_ = index;
    if (goParentLevelSelection) {
        GameObject& parent = *goParentLevelSelection;
        // Everything is hidden first, so only the chosen range is left active whichever tab was
        // shown before.
        for (auto& child : parent.children()) {
            child->SetActive(false);
        }
        const std::int64_t first = std::int64_t(index) * groupCount;
        // Tab 2 of 100 with 230 buttons covers children 200 to 229; a range starting past the last
        // button shows none.
        const std::int64_t end = std::min<std::int64_t>(first + groupCount, parent.childCount());
        for (std::int64_t i = std::max<std::int64_t>(first, 0); i < end; ++i) {
            parent.GetChild(int(i)).SetActive(true);
        }
    }
    for (int i = 0; i < int(goTabs.size()); ++i) {
        if (!goTabs[std::size_t(i)]) {
            continue;
        }
        GameObject& tab = *goTabs[std::size_t(i)];
        // The shown tab cannot be pressed again; its button draws it lit.
        if (auto* button = tab.GetComponent<Button>()) {
            button->selectable = i != index;
        }
        if (i == index) {
            tab.localScale = {kShownTabScale, kShownTabScale};
            // This reorders the tab among its siblings only; goTabs keeps its order, so tab
            // indexes stay valid.
            tab.SetAsLastSibling();
        } else {
            tab.localScale = {1.0f, 1.0f};
        }
    }
}

}  // namespace zalvoria
