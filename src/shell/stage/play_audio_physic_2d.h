#pragma once

#include "platform/audio/audio_clip.h"
#include "shell/stage/one_shot_player.h"

namespace zalvoria {

enum class MouseType { down = 0, up = 1, over = 2, exit = 3, click = 4 };

// Plays `clip` when its object's area is pressed (`down`) or clicked (`click`: pressed and
// released while the pointer is over it); `up`, `over` and `exit` play nothing.
//
// A finger has no hover: pressing the area counts as being over it, so a tap is a click on a
// touch screen as with a mouse. Leaving the area (a drag off it, let go elsewhere) cancels.
class PlayAudioPhysic2d final : public OneShotPlayer {
public:
    MouseType mouseType = MouseType::click;
    AudioClip clip;
    bool flagMouseDown = false;
    bool flagMouseOver = false;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
};

}  // namespace zalvoria
