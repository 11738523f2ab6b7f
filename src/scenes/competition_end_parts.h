#pragma once

#include "scenes/kit/objects.h"
#include "scenes/kit/theme.h"

namespace zalvoria {

class GameObject;
class GameplayCompetitionController;
class Score;
class World;

// The competition's looks that its panels and the rest of the screen share.
inline constexpr kit::CardLook kCompetitionPanelLook{kit::colour::card, kit::colour::sky,
                                                     kit::kPanelEdge, kit::radius::board};
inline constexpr kit::KeyLook kCompetitionQuietButton{
    {kit::colour::card, kit::colour::keyEdge, kit::kEdge, kit::radius::card},
    kit::colour::digitKey,
    kit::type::subtitle};
inline constexpr kit::TextStyle kCompetitionCount{kit::type::subtitle, kit::colour::ink,
                                                  TextAlign::left};

// The panels of a run's end, over the play card: "Canvas/Panel Complete" (the score, the gems
// won, the player's place, Play again, Home and New name), "Canvas/Panel Change Name" (for one
// gem) and "Canvas/Panel New High Score" (the name to send with it), and the leaderboard's
// client that brings the player's place ("Canvas/Leaderboard").
void AddCompetitionEndPanels(World& world, GameObject& canvas,
                             GameplayCompetitionController& controller, Score& score);

}  // namespace zalvoria
