/*
 * Checks the gem balance through its stored value, the manager's own count and the label on
 * screen. A test stores a starting balance, builds a manager that reads it, and then changes or
 * spends gems. The stored value must follow each change at once, while the label catches up on the
 * next frame. The shaking counter and the note shown when a price cannot be paid are checked here
 * too.
 */
#include "progression/gem_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/services/grouped_number.h"
#include "platform/services_test_support.h"

namespace zalvoria {
namespace {

class GemTest : public testing::ServicesTest {
protected:
    // A scene's manager; the one before it goes, as with its scene.
    GemManager& Gems() {
        if (GameObject* old = engine.world().Find("Gems")) {
            // Removed at once, so that looking up "Gems" or "Gems/Count" cannot find the old
            // counter beside the new one.
            engine.world().DestroyImmediate(*old);
        }
        GameObject& counter = engine.world().Create("Gems");
        counter.localPosition = {900, 100};
        GameObject& count = engine.world().Create("Count", &counter);
        auto& gems = counter.AddComponent<GemManager>();
        gems.textGem = Ref<TextLabel>(count.AddComponent<TextLabel>());
        gems.goCounter = Ref<GameObject>(counter);
        // The manager needs a frame to fill the label, which tests read straight after this call.
        engine.Advance(1);
        return gems;
    }
    std::string Shown() {
        return engine.world().Find("Gems/Count")->GetComponent<TextLabel>()->text;
    }
};

TEST_F(GemTest, AFreshInstallStartsWithTenStoredGems) {
    GemManager& gems = Gems();
    EXPECT_EQ(gems.GetTotalGem(), 10);
    // The fallback of -1 makes a balance that was shown but not stored fail here.
    EXPECT_EQ(preferences().GetInt("Total Gem", -1), 10);
    EXPECT_EQ(Shown(), "10");
}

TEST_F(GemTest, ChangesAreStoredAtOnceAndTheBalanceNeverGoesBelowZero) {
    struct Case {
        std::int32_t start;
        std::int32_t increase;  // applied first
        std::int32_t decrease;
        std::int32_t balance;
    };
    const Case cases[] = {
        {2, 0, 3, 0},                      // a price above the balance leaves 0
        {2, 0, 2, 0},                      // an equal price leaves 0
        {7, 5, 5, 7},                      // back where it was
        {2147483640, 100, 0, 2147483647},  // never past the largest 32-bit number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Stored before the manager is made, because a new manager takes its balance from the
        // store.
        preferences().SetInt("Total Gem", c.start);
        GemManager& gems = Gems();
        // The order matters for the last row: 2147483640 + 100 does not fit in 32 bits and has to
        // stop at 2147483647 before the decrease is applied.
        gems.IncreaseGem(c.increase);
        gems.DecreaseGem(c.decrease);
        EXPECT_EQ(gems.GetTotalGem(), c.balance);
        // Read before a frame runs, so the change itself must have stored the balance.
        EXPECT_EQ(preferences().GetInt("Total Gem"), c.balance);
        engine.Advance(1);
        EXPECT_EQ(Shown(), FormatCount(c.balance));
    }
}

TEST_F(GemTest, EditingTheShownCountInMemoryChangesOnlyWhatIsShown) {
    GemManager& gems = Gems();
    EXPECT_NE(gems.totalGemAlternate, gems.totalGem) << "the shadow copy is not the plain count";
    // Only the plain count is changed. The label follows it, but the balance is still 10, so
    // taking 4 leaves 6 and not 9995.
    gems.totalGem = 9999;
    engine.Advance(1);
    EXPECT_EQ(Shown(), "9999");
    EXPECT_EQ(gems.GetTotalGem(), 10);
    gems.DecreaseGem(4);
    EXPECT_EQ(gems.GetTotalGem(), 6);
    EXPECT_EQ(preferences().GetInt("Total Gem"), 6) << "what is stored comes from the shadow";
    // The next scene's manager reads the true balance back.
    EXPECT_EQ(Gems().GetTotalGem(), 6);
    EXPECT_EQ(Shown(), "6");
}

TEST_F(GemTest, TheCounterShakesBrieflyAndComesBackToRest) {
    GemManager& gems = Gems();
    GameObject& counter = *engine.world().Find("Gems");
    gems.ShakeCounter();
    bool moved = false;
    for (int f = 0; f < 12; ++f) {
        engine.Advance(1);
        // A shake may cross its rest position on some frame, so moving on a single frame of the
        // twelve is enough.
        moved = moved || counter.localPosition.x != 900;
    }
    EXPECT_TRUE(moved);
    // If the second shake took the displaced position as its rest, the counter would not end at
    // 900, 100.
    gems.ShakeCounter();  // again while it shakes: starts over from rest
    engine.Advance(40);
    EXPECT_EQ(counter.localPosition, (Vec2{900, 100}));
}

TEST_F(GemTest, APriceIsPaidWholeOrRefusedWithTheNoteAndAShake) {
    struct Case {
        std::int32_t start;
        std::int32_t price;
        bool paid;
        std::int32_t balance;
    };
    const Case cases[] = {
        {3, 2, true, 1},
        {2, 2, true, 0},
        {1, 2, false, 1},  // nothing is taken from a balance short of the price
        {0, 1, false, 0},
    };
    // Both ways must agree on whether the price can be met and on the note, the log line and the
    // shake. They differ only in that Pay also takes the gems.
    for (const bool askFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.start) + " for " + std::to_string(c.price) +
                         (askFirst ? ", asked first" : ""));
            preferences().SetInt("Total Gem", c.start);
            GemManager& gems = Gems();
            GameObject& note = engine.world().Create("Note");
            note.SetActive(false);
            const bool paid = askFirst ? gems.CanPay(c.price, Ref<GameObject>(note))
                                       : gems.Pay(c.price, Ref<GameObject>(note));
            EXPECT_EQ(paid, c.paid);
            // CanPay only answers; the caller takes the price within its own save.
            EXPECT_EQ(gems.GetTotalGem(), askFirst ? c.start : c.balance);
            EXPECT_EQ(note.activeSelf(), !c.paid);
            EXPECT_EQ(debugLog().Contains("not enough gem/diamond"), !c.paid);
            // The shake moves the counter only once a frame has run.
            engine.Advance(1);
            EXPECT_EQ(engine.world().Find("Gems")->localPosition.x != 900, !c.paid)
                << "the counter shakes on a refusal only";
            engine.world().DestroyImmediate(note);
            // A refusal's line left in the log would make the next paid case look refused.
            debugLog().Clear();
        }
    }
}

}  // namespace
}  // namespace zalvoria
