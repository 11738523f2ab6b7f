#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// A level button drawn as a sprite on a level map, pressed through its pointer area: it grows
// while the pointer is over it and, when released on it while open (`clickable`), records the
// question, records the practice scene and brings the transition panel in.
//
// Rules and pitfalls:
// - Locked (not `clickable`) it ignores presses and keeps its flags.
// - Released after the pointer went down elsewhere or left it, it loads nothing; its flags
//   clear and it stays at its enlarged scale.
class ButtonLevelSelectionClick final : public Behaviour {
public:
    // Authored with the scene.
    std::string levelName;
    int setQuestionIndex = 0;
    Ref<GameObject> goPanelTransition;
    AudioClip clipClick;
    float scaleOffsetX = 0.1f;
    float scaleOffsetY = 0.1f;

    // State.
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool clickable = false;
    bool flagMouseDown = false;
    bool flagMouseOver = false;

    void Start() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerEnter(const PointerEvent& e) override;
    void OnPointerExit(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
};

}  // namespace zalvoria
