/*
 * Follows a press through two flags, one for the button and one for the pointer's place, and plays
 * the clip on press or on release depending on mouseType.
 */
#include "shell/stage/play_audio_physic_2d.h"

#include "platform/core/game_object.h"

namespace zalvoria {

void PlayAudioPhysic2d::OnPointerDown(const PointerEvent&) {
    if (mouseType == MouseType::down) {
        PlayAudioClip(clip);
    }
    flagMouseDown = true;
    flagMouseOver = true;
}

void PlayAudioPhysic2d::OnPointerUp(const PointerEvent& e) {
    // A finger that slid off never passed an exit: where it lets go tells.
    if (!gameObject().ContainsWorldPoint(e.position)) {
        // With this cleared the click test below fails, so nothing plays and both flags are reset.
        flagMouseOver = false;
    }
    if (flagMouseDown && flagMouseOver) {
        if (mouseType == MouseType::click) {
            PlayAudioClip(clip);
        }
        return;
    }
    flagMouseDown = false;
    flagMouseOver = false;
}

void PlayAudioPhysic2d::OnPointerEnter(const PointerEvent&) {
    flagMouseOver = true;
}

void PlayAudioPhysic2d::OnPointerExit(const PointerEvent&) {
    flagMouseOver = false;
}

}  // namespace zalvoria
