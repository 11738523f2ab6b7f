/*
 * Keeps a visit count and a threshold in the stored preferences and shows the panel when the count
 * passes the threshold. Awake loads both numbers and then counts the visit, unless ReviewClicked
 * has stored its key. Each change is written to the store at once, so the next object carries on
 * from there.
 */
#include "outreach/review_manager.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {
constexpr const char* kReviewCounter = "Review Counter";
constexpr const char* kTotalReviewCounter = "Total Review Counter";
constexpr const char* kReviewClicked = "Review Clicked";
}  // namespace

void ReviewManager::Awake() {
    PreferenceStore& prefs = preferences();
    currentCounterReview = prefs.GetInt(kReviewCounter);
    // Until a threshold has been stored, the member's own value stands.
    if (prefs.HasKey(kTotalReviewCounter)) {
        totalCounterReviewNeeded = prefs.GetInt(kTotalReviewCounter);
    }
    if (!prefs.HasKey(kReviewClicked)) {
        UpdateCounter();
    }
}

void ReviewManager::UpdateCounter() {
    PreferenceStore& prefs = preferences();
    ++currentCounterReview;
    prefs.SetInt(kReviewCounter, currentCounterReview);
    Log("counter = " + std::to_string(currentCounterReview));
    if (currentCounterReview <= totalCounterReviewNeeded) {
        return;
    }
    // Raised and stored before the panel is looked at, so a missing panel uses up the request too.
    totalCounterReviewNeeded += 10;
    prefs.SetInt(kTotalReviewCounter, totalCounterReviewNeeded);
    currentCounterReview = 0;
    prefs.SetInt(kReviewCounter, 0);
    if (panelReview) {
        panelReview->SetActive(true);
    }
}

void ReviewManager::ReviewClicked() {
    preferences().SetString(kReviewClicked, "Done");
}

}  // namespace zalvoria
