#pragma once

namespace zalvoria {

// How two colliders meet: shared by every collider (or body) that points at it, so changing
// one material changes all of them at the next physics step. Where two materials meet, the
// friction is the geometric mean of the two and the bounciness the larger of the two.
struct PhysicsMaterial2D {
    float friction = 0.4f;    // 0: ice
    float bounciness = 0.0f;  // 0: no bounce, 1: comes back as fast as it came
};

}  // namespace zalvoria
