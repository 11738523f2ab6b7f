/*
 * Checks on which visits the review panel appears, by building, waking and destroying the same
 * screen again and again. Since no object survives a visit, all that carries over is in the
 * preferences: the visit counter, the threshold it must pass and the mark left once the request
 * was followed.
 */
#include "outreach/review_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/services/debug_log.h"
#include "shell/shell_test_support.h"

namespace zalvoria {
namespace {

class ReviewManagerTest : public testing::ShellTest {
protected:
    // One visit to the screen that carries the review request; true when the panel showed.
    bool Visit(bool withPanel = true) {
        GameObject& screen = world().Create("Screen");
        // Kept inactive while it is put together, so that the review component wakes with its
        // panel reference already set.
        screen.SetActive(false);
        GameObject& panel = world().Create("Panel Review", &screen);
        panel.SetActive(false);
        auto& review = screen.AddComponent<ReviewManager>();
        if (withPanel) {
            review.panelReview = Ref<GameObject>(panel);
        }
        screen.SetActive(true);
        const bool shown = panel.activeSelf();
        world().DestroyImmediate(screen);
        return shown;
    }
};

TEST_F(ReviewManagerTest, ThePanelShowsOnThe11thVisitThenThe21stAfterThatThenThe31st) {
    std::vector<int> shownOn;
    for (int visit = 1; visit <= 70; ++visit) {
        if (Visit()) {
            shownOn.push_back(visit);
        }
        if (visit == 1) {
            EXPECT_EQ(preferences().GetInt("Review Counter"), 1);
            EXPECT_TRUE(debugLog().Contains("counter = 1"));
        }
    }
    // The panel shows when the counter passes the threshold; the counter then restarts and the
    // threshold grows by 10. Thresholds 10, 20 and 30 need 11, 21 and 31 visits, which gives
    // visits 11, 32 and 63. The last seven visits stay below 40.
    EXPECT_EQ(shownOn, (std::vector<int>{11, 11 + 21, 11 + 21 + 31}));
    EXPECT_EQ(preferences().GetInt("Total Review Counter"), 40);
}

TEST_F(ReviewManagerTest, AtTheStoredThresholdTheNextVisitPromptsAndRaisesItWithOrWithoutAPanel) {
    for (const bool withPanel : {true, false}) {
        SCOPED_TRACE(withPanel);
        preferences().SetInt("Total Review Counter", 20);
        preferences().SetInt("Review Counter", 20);
        // With no panel set Visit returns false, yet the counter still resets and the threshold
        // still rises.
        EXPECT_EQ(Visit(withPanel), withPanel);
        EXPECT_TRUE(debugLog().Contains("counter = 21"));
        EXPECT_EQ(preferences().GetInt("Total Review Counter"), 30);
        EXPECT_EQ(preferences().GetInt("Review Counter"), 0);
    }
}

TEST_F(ReviewManagerTest, OnceTheRequestWasFollowedTheCountNeverMovesAgain) {
    GameObject& screen = world().Create("Screen");
    screen.AddComponent<ReviewManager>().ReviewClicked();
    EXPECT_EQ(preferences().GetString("Review Clicked"), "Done");
    // Taken after the first screen has woken, so a visit it may have counted itself does not
    // matter.
    const int count = preferences().GetInt("Review Counter");
    for (int visit = 0; visit < 30; ++visit) {
        EXPECT_FALSE(Visit());
    }
    EXPECT_EQ(preferences().GetInt("Review Counter"), count);
}

}  // namespace
}  // namespace zalvoria
