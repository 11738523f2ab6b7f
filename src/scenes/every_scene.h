#pragma once

namespace zalvoria {

class World;

// What every scene of the game has, built before the scene's own objects: the sound settings
// with the music. The first scene's copy is kept alive through every later scene (so the music
// runs on without a seam), and the copies later scenes bring give way to it; whichever scene
// opens first, the first-start defaults are stored then.
void BuildEverySceneObjects(World& world);

}  // namespace zalvoria
