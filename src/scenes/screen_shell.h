#pragma once

namespace zalvoria {

class GameObject;
class World;

// What every menu screen carries behind what it shows: "Canvas/Shell" with the scene's
// LoadScene (the buttons' way to other screens) and its effect player (the buttons' click).
GameObject& MakeScreenShell(World& world, GameObject& canvas);

}  // namespace zalvoria
