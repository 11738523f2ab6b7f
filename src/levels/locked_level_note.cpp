/*
 * Answers a tap on a locked level button with a timed hint: the tap handler picks the question
 * number, and the note restarts its countdown on each showing.
 */
#include "levels/locked_level_note.h"

#include <string>

#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "platform/services/language.h"
#include "platform/services/number_words.h"
#include "shell/stage/read_aloud.h"

namespace zalvoria {

void LockedLevelNote::Show(int question) {
    if (!note || !line) {
        return;
    }
    line->text =
        Fill(T("Solve question {question} first"), {{"question", std::to_string(question)}});
    note->SetActive(true);
    ReadAloud(SpokenSentence(line->text));
    // An earlier countdown still running would hide the note too soon after this tap.
    if (hide_ != 0) {
        StopCoroutine(hide_);
    }
    hide_ = StartCoroutine(IEHide(shownSeconds));
}

Routine LockedLevelNote::IEHide(float seconds) {
    co_await WaitForSeconds{seconds};
    hide_ = 0;
    if (note) {
        note->SetActive(false);
    }
}

void LockedLevelTap::OnPointerClick(const PointerEvent&) {
    const auto* button = gameObject().GetComponent<Button>();
    if (!note || !button || button->Clickable()) {
        return;
    }
    const auto& unlock = LevelSelectionUnlock::instance;
    // The list counts from 0, the note from 1: a last entry of 2 gives 3, shown as 4.
    note->Show(unlock ? unlock->NextOpenQuestion() + 1 : 1);
}

}  // namespace zalvoria
