#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;

// A new rank gets its moment: when the experience total reaches a new level while the screen
// is open, the banner comes in with the rank's name ("New rank: Digit Explorer!") and a sound,
// and goes again after a few seconds. The level the screen opened with is no news.
class RankBanner final : public Behaviour {
public:
    static constexpr float kShownSeconds = 3.0f;

    Ref<GameObject> goBanner;  // hidden until a new rank comes; restarts its "appear"
    Ref<TextLabel> textRank;
    AudioClip clipRankUp;

    void Update() override;

private:
    Routine IEHide();
    int seenLevel_ = -1;
    int hideRoutine_ = 0;
};

}  // namespace zalvoria
