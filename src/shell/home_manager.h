#pragma once

#include "levels/playerpref_manager.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// Fills an operation's solved-question counters once, when its object first becomes active:
// each label shows the count and its fixed total ("12 / 1000", "12 / 3000"). Missing counts
// read 0; the labels are not refreshed while the screen stays open.
//
// The counts come from `playerprefManager` when authored (a screen that shows several
// operations carries one store per operation), otherwise from the live PlayerprefManager.
// Every label is optional; `textAllTotalSolve` is the operation's sum over its ten sets.
class HomeManager final : public Behaviour {
public:
    // Authored with the scene.
    Ref<PlayerprefManager> playerprefManager;
    Ref<TextLabel> textEasyTotalSolve;
    Ref<TextLabel> textEasyLevel1TotalSolve;
    Ref<TextLabel> textEasyLevel2TotalSolve;
    Ref<TextLabel> textEasyLevel3TotalSolve;
    Ref<TextLabel> textIntermediateTotalSolve;
    Ref<TextLabel> textIntermediateLevel1TotalSolve;
    Ref<TextLabel> textIntermediateLevel2TotalSolve;
    Ref<TextLabel> textIntermediateLevel3TotalSolve;
    Ref<TextLabel> textHardTotalSolve;
    Ref<TextLabel> textHardLevel1TotalSolve;
    Ref<TextLabel> textHardLevel2TotalSolve;
    Ref<TextLabel> textHardLevel3TotalSolve;
    Ref<TextLabel> textHardLevel4TotalSolve;
    Ref<TextLabel> textAllTotalSolve;

    void Start() override;

    // The label of a set's count (set 1 to 4) or, for set 0, of the difficulty's total.
    Ref<TextLabel>& Label(Difficulty difficulty, int set);
};

}  // namespace zalvoria
