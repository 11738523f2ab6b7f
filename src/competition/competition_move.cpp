/*
 * Turns an enemy's contact with the line into the end of the run: it hides what the figure
 * carries, starts its walk to the player and then calls GameOver.
 */
#include "competition/competition_move.h"

#include "competition/gameplay_competition_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider_2d.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

void CompetitionMove::OnTriggerEnter2D(Collider2D& other) {
    Log("enemy met " + other.tag());
    if (other.tag() != kLineTag) {
        return;
    }
    GameplayCompetitionController& controller = GameplayCompetitionController::Instance();
    // A run ends once: an enemy that gets through afterwards changes nothing.
    if (controller.flagGameOver) {
        return;
    }
    Log("game over");
    GameObject& self = gameObject();
    for (int i = 0; i < 3 && i < self.childCount(); ++i) {
        self.GetChild(i).SetActive(false);
    }
    // The walk carries no tween id, so the pause of the "enemy" tweens inside GameOver leaves it
    // running.
    controller.WalkToPlayer(self, kWalkSpeed);
    controller.GameOver();
}

}  // namespace zalvoria
