#pragma once

namespace zalvoria {

class GameObject;
class GameplayController;
class World;

// "Show me how" after a wrong try, and the steps board over the question: the worked example
// of a question of the same shape, and the child's own question step by step. Objects:
// "Canvas/Show Me How"; "Canvas/Steps" with "Title", "Drawing" (the working, redrawn at each
// step), "Say" (the step's sentence or hint), "Typed", and the buttons "Back", "Again", "Next",
// "Step By Step" and "My Question".
void AddWorkedStepsParts(World& world, GameObject& canvas, GameplayController& controller);

}  // namespace zalvoria
