#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// The tabs of a level selection: each tab shows `groupCount` level buttons, tab t the buttons
// from t x groupCount on. At start it takes the container and the buttons per tab from the
// level selection's manager and shows the tab holding the first question not yet counted as
// solved (tab 0 when every tab is solved).
//
// Rules: the shown tab is drawn in front, a little larger (1.05), and its button (when it has
// one) is not selectable, which draws it lit; a tab whose range runs past
// the last button shows the buttons there are; the tab changes only through ShowTab.
class LevelSelectionTabController final : public Behaviour,
                                          public InstanceSlot<LevelSelectionTabController> {
public:
    // Authored with the scene, in tab order.
    std::vector<Ref<GameObject>> goTabs;
    // Taken from the manager at start.
    Ref<GameObject> goParentLevelSelection;
    int groupCount = 3;

    static constexpr float kShownTabScale = 1.05f;

    void Awake() override { TakeInstanceSlot(); }
    void Start() override;

    void ShowTab(int index);
    // The tab ShowTab showed last; -1 before the first.
    int shownTab() const { return shownTab_; }

private:
    int shownTab_ = -1;
};

}  // namespace zalvoria
