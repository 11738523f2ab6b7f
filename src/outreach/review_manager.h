#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// Asks for a review after a number of visits to the screen that carries it, until the player
// has followed the request once.
//
// Each creation of its object is a visit. With the first threshold of 10 the panel shows on the
// 11th visit, then on the 21st visit after that, then the 31st, each time 10 more. Stored:
// "Review Counter" (visits since the last request), "Total Review Counter" (the threshold now)
// and "Review Clicked" ("Done" once followed; then the count stops).
class ReviewManager final : public Behaviour {
public:
    int totalCounterReviewNeeded = 10;
    int currentCounterReview = 0;
    Ref<GameObject> panelReview;  // may be absent: the count still goes on

    void Awake() override;
    void UpdateCounter();
    // Bound to the review panel's button that leads to the store.
    void ReviewClicked();
};

}  // namespace zalvoria
