/*
 * Leads a reset through its panels: AskToReset opens the confirmation, and Confirm closes it and
 * hands the gate two callbacks, of which just the first clears progress.
 */
#include "shell/reset_progress.h"

#include <memory>

#include "outreach/parent_gate.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "shell/player_progress.h"

namespace zalvoria {

namespace {
void Show(const Ref<GameObject>& panel, bool shown) {
    if (panel) {
        panel->SetActive(shown);
    }
}
}  // namespace

void ResetProgress::AskToReset() {
    // Messages left from an earlier try go first, so they do not stand beside the new question.
    Show(panelDone, false);
    Show(panelWrongAnswer, false);
    Show(panelConfirm, true);
}

void ResetProgress::Cancel() {
    Show(panelConfirm, false);
}

void ResetProgress::Confirm() {
    Show(panelConfirm, false);
    // With no gate to ask, the reset ends here and nothing is cleared.
    if (!gate) {
        return;
    }
    // The gate may answer after this screen has gone; then nothing is cleared.
    auto live = LiveHandle(*this);
    gate->Ask(
        [live] {
            if (ResetProgress* screen = live()) {
                // The count covers solved-list files alone, so 0 can be logged although preference
                // keys were cleared.
                const int lists = ResetPlayerProgress(preferences(), services().folders.persistent);
                Log("progress reset: " + std::to_string(lists) + " solved lists removed");
                Show(screen->panelDone, true);
            }
        },
        [live] {
            if (ResetProgress* screen = live()) {
                Show(screen->panelWrongAnswer, true);
            }
        });
}

}  // namespace zalvoria
