#pragma once

#include "scenes/kit/layout.h"

namespace zalvoria {

class GameObject;
class GameplayCompetitionController;
class World;

// The competition's play card, where the enemies come down: the panels over it cover its top.
inline constexpr kit::Box kCompetitionPlayCard = kit::Across(755, {1040, 910});

// The play area: the sky on the play card ("Canvas/Play Card"), and over it "Canvas/Play Area",
// its own world (y up, the player's place its origin) with the line the enemies must not reach,
// the player and the enemies' container ("Canvas/Play Area/Enemies"); the templates of the
// enemies (three monsters, each with a short and a wide card), the projectile and the score's
// pop-up. Returns the play area.
GameObject& AddCompetitionPlayArea(World& world, GameObject& canvas,
                                   GameplayCompetitionController& controller);

// The single-question display, no part of a run: a column sum over the play card
// ("Canvas/Expression Anchor/Expression"), or one line among the enemies, with the templates of
// its cells.
void AddCompetitionSingleQuestion(World& world, GameObject& canvas,
                                  GameplayCompetitionController& controller);

}  // namespace zalvoria
