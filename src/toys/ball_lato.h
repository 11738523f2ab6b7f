#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"

namespace zalvoria {

// One ball of the lato-lato: clacks when it meets anything.
class BallLato final : public Behaviour {
public:
    AudioClip clipCollide;

    void OnCollisionEnter2D(const Collision2D& contact) override;
};

}  // namespace zalvoria
