/*
 * Sends the ball's clip to the scene's sound player on each collision.
 */
#include "toys/ball_lato.h"

#include "shell/stage/play_audio.h"

namespace zalvoria {

void BallLato::OnCollisionEnter2D(const Collision2D&) {
    PlayAudio::PlayIfLive(clipCollide);
}

}  // namespace zalvoria
