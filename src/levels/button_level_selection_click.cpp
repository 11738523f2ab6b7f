/*
 * Turns pointer events on a level button into a change of size and, on release, a scene change.
 * Going down and entering set two flags, leaving clears only the second, and a release needs both.
 * Start must run before the pointer events, because they compute sizes from the scale it saves.
 */
#include "levels/button_level_selection_click.h"

#include "levels/level_selection_unlock.h"
#include "platform/core/game_object.h"
#include "shell/stage/load_scene.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

void ButtonLevelSelectionClick::Start() {
    // Sizes are worked out from this saved scale, so repeated enters do not add up: 1.0 with an
    // offset of 0.1 gives 1.1 each time.
    scaleX = gameObject().localScale.x;
    scaleY = gameObject().localScale.y;
}

void ButtonLevelSelectionClick::OnPointerDown(const PointerEvent& e) {
    flagMouseDown = true;
    // A finger that goes down on the button is over it, though no pointer moved there first.
    OnPointerEnter(e);
}

void ButtonLevelSelectionClick::OnPointerEnter(const PointerEvent&) {
    flagMouseOver = true;
    gameObject().localScale = {scaleX + scaleOffsetX, scaleY + scaleOffsetY};
}

void ButtonLevelSelectionClick::OnPointerExit(const PointerEvent&) {
    flagMouseOver = false;
    gameObject().localScale = {scaleX, scaleY};
}

void ButtonLevelSelectionClick::OnPointerUp(const PointerEvent&) {
    if (!(flagMouseDown && flagMouseOver)) {
        flagMouseDown = false;
        flagMouseOver = false;
        gameObject().localScale = {scaleX + scaleOffsetX, scaleY + scaleOffsetY};
        return;
    }
    if (!clickable) {
        return;
    }
    LevelSelectionUnlock::Instance().SetQuestionIndex(setQuestionIndex);
    LoadScene& loader = LoadScene::Instance();
    loader.SetSceneName(levelName);
    // Without a panel the scene name is still recorded, but no transition starts here.
    if (goPanelTransition) {
        loader.LoadLevelWithTransition(*goPanelTransition);
    }
    PlayAudio::PlayIfLive(clipClick);
}

}  // namespace zalvoria
