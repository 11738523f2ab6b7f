#pragma once

#include "outreach/outreach_links.h"

namespace zalvoria {

class GameObject;
class World;

// The review request on `canvas` ("Review"): every build counts the visits to the screen; a
// build with a store page in `links` also shows the request ("Panel Review") when they come
// round. Its way to the store passes the parent gate, and only the store opening behind the
// gate's right answer counts as the request followed.
void BuildReviewRequest(World& world, GameObject& canvas,
                        const OutreachLinks& links = BuiltOutreachLinks());

}  // namespace zalvoria
