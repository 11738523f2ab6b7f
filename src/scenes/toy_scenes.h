#pragma once

namespace zalvoria {

class World;

// "toys": the chooser of the two toys.
void BuildToysScene(World& world);
// "toy-lato": the lato-lato, two balls on strings from a handle that the player drags.
void BuildLatoScene(World& world);
// "toy-memory": the memory match, six pairs of pictures.
void BuildMemoryScene(World& world);

}  // namespace zalvoria
