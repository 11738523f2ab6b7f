#pragma once

#include "platform/core/behaviour.h"

namespace zalvoria {

// A board's list on the leaderboard screen: on a scroll view, it stands the rows of the view's
// content one under the other in sibling order (`rowHeight` apart plus `spacing`, `padding`
// from the content's top), hidden ones too, so a row keeps its place while the view shows only
// some. Rows are placed every frame, so rows that the leaderboard's replies add or remove take
// their places before the frame is drawn. Put it on the view before what hides the rows
// outside the view.
class RowList final : public Behaviour {
public:
    float rowHeight = 84.0f;
    float spacing = 12.0f;
    float padding = 18.0f;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();
};

}  // namespace zalvoria
