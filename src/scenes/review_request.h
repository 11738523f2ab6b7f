#pragma once

namespace zalvoria {

class GameObject;
class World;

// The review request on `canvas` ("Review"): every build counts the visits to the screen; a
// build with a store page also shows the request ("Panel Review") when they come round, and its
// way to the store passes the parent gate.
void BuildReviewRequest(World& world, GameObject& canvas);

}  // namespace zalvoria
