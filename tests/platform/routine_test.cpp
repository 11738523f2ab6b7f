/*
 * Checks how the coroutines a behaviour starts with StartCoroutine move through the engine's
 * frames. The tests put a Runner on an object, start one of its routines and then advance time
 * with Frames or Seconds. What the routine did lands in the fixture's calls list, whose order and
 * moment of growth are compared, while Tracked::alive and the engine's routine count tell whether
 * a stopped or finished routine let go of its frame. MakeRunner has to come first, since the
 * routines write through the log pointer it sets.
 */
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine_test_support.h"
#include "platform/core/behaviour.h"

namespace zalvoria {
namespace {

// Counts live instances, to prove a stopped routine's frame (and its locals) was freed.
struct Tracked {
    static inline int alive = 0;
    Tracked() { ++alive; }
    // Copies are counted as well, because the destructor takes one off for each instance however
    // it was made; without this a copy would drive the count below zero.
    Tracked(const Tracked&) { ++alive; }
    ~Tracked() { --alive; }
};

struct Runner final : Behaviour {
    // Borrowed from the fixture and null until MakeRunner sets it, so it must be set before a
    // routine that logs is started.
    std::vector<std::string>* log = nullptr;

    // The name is taken by value so that it lives in the coroutine's frame: a reference to the
    // temporary string made from "a" would dangle once the starting statement ended, while the
    // routine still waits.
    Routine Steps(std::string name, float wait) {
        // Part of the coroutine frame, so it stays counted across the awaits and goes only when
        // the routine ends or its frame is destroyed.
        Tracked local;
        log->push_back(name + " begin");
        co_await WaitForSeconds{wait};
        log->push_back(name + " after wait");
        co_await NextFrame{};
        log->push_back(name + " next frame");
        co_await EndOfFrame{};
        log->push_back(name + " end of frame");
    }
    Routine Throws() {
        // Suspends first, so the error comes out in a later frame and not from within
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // A routine told as steps: each step a routine of its own, awaited in turn.
    Routine Story() {
        log->push_back("story begins");
        co_await Steps("first", 0.1f);
        log->push_back("story between");
        co_await Instant("second");
        co_await Steps("third", 0.0f);
        log->push_back("story ends");
    }
    Routine Instant(std::string name) {
        log->push_back(name + " had nothing to wait for");
        co_return;
    }
    Routine Nested() {
        co_await Story();
        log->push_back("nested ends");
    }
    Routine CatchesAFailingStep() {
        try {
            co_await Throws();
        } catch (const std::runtime_error& e) {
            log->push_back(std::string("caught ") + e.what());
        }
        // Placed after the handler because C++ allows no co_await inside a catch block.
        co_await NextFrame{};
        log->push_back("went on");
    }
    Routine AwaitsAFailingStep() {
        co_await Throws();
        log->push_back("never");
    }
    Routine HidesItself() {
        co_await NextFrame{};
        // Hiding takes effect on this routine at its next await: the log line below still runs,
        // the "never" entry is not reached.
        gameObject().SetActive(false);
        log->push_back("still running after hiding");
        co_await NextFrame{};
        log->push_back("never");
    }
};

class RoutineTest : public testing::EngineTest {
protected:
    Runner& MakeRunner() {
        auto& r = world().Create("runner").AddComponent<Runner>();
        r.log = &calls;
        return r;
    }
};

TEST_F(RoutineTest, RunsToItsFirstAwaitWhenStarted) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Steps("a", 1.0f));
    EXPECT_EQ(calls, (std::vector<std::string>{"a begin"}));
}

TEST_F(RoutineTest, WaitForSecondsResumesInTheFrameThatReachesTheTime) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Steps("a", 0.3f));
    // Frame 17 ends at about 0.283 s, short of 0.3; frame 18 reaches it.
    Frames(17);
    EXPECT_EQ(calls.size(), 1u) << "0.3 s is 18 frames of 1/60 s";
    Frames(1);
    EXPECT_EQ(calls.back(), "a after wait");
    Frames(1);
    EXPECT_EQ(calls.back(), "a end of frame") << "next frame, then end of that same frame";
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Steps("a", 0.0f));
    EXPECT_EQ(calls.size(), 1u);
    Frames(1);
    EXPECT_EQ(calls[1], "a after wait");
}

TEST_F(RoutineTest, SeveralRunAtOnceInStartOrder) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Steps("a", 0.1f));
    r.StartCoroutine(r.Steps("b", 0.1f));
    // Six frames of 1/60 s: both waits end in the sixth, and neither routine has yet had the
    // following frame it awaits next.
    Seconds(0.1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"a begin", "b begin", "a after wait", "b after wait"}));
}

TEST_F(RoutineTest, StopsWithItsObjectAndFreesItsFrame) {
    struct Case {
        const char* how;
        std::function<void(RoutineTest&, Runner&)> stop;
    };
    const Case cases[] = {
        {"removed", [](RoutineTest& t, Runner& r) { t.world().Destroy(r.gameObject()); }},
        {"hidden", [](RoutineTest&, Runner& r) { r.gameObject().SetActive(false); }},
        {"parent hidden",
         [](RoutineTest& t, Runner& r) {
             GameObject& p = t.world().Create("parent");
             r.gameObject().SetParent(&p);
             p.SetActive(false);
         }},
        {"StopAllCoroutines", [](RoutineTest&, Runner& r) { r.StopAllCoroutines(); }},
    };
    // Each case must leave Tracked::alive at 0, since the next one begins by expecting exactly 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        calls.clear();
        Runner& r = MakeRunner();
        r.StartCoroutine(r.Steps("a", 0.5f));
        EXPECT_EQ(Tracked::alive, 1);
        c.stop(*this, r);
        // Twice the 0.5 s wait, so a routine that had survived would have added "a after wait" by
        // now.
        Seconds(1.0);
        EXPECT_EQ(calls, (std::vector<std::string>{"a begin"}));
        EXPECT_EQ(Tracked::alive, 0);
    }
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectFinishesItsStepThenStops) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.HidesItself());
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"still running after hiding"}));
    EXPECT_EQ(engine_.routines().Count(), 0u);
}

TEST_F(RoutineTest, AnEscapingErrorEndsTheRoutineWithOneLine) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Throws());
    Frames(2);
    EXPECT_TRUE(engine_.log().Contains("boom"));
    EXPECT_EQ(engine_.routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAStepRunsItAtOnceAndGoesOnInTheFrameTheStepEnds) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Story());
    EXPECT_EQ(calls, (std::vector<std::string>{"story begins", "first begin"}));
    Seconds(0.1);  // the first step's wait
    Frames(1);     // its next frame, and the end of that frame, where it ends
    EXPECT_EQ(calls,
              (std::vector<std::string>{"story begins", "first begin", "first after wait",
                                        "first next frame", "first end of frame", "story between",
                                        "second had nothing to wait for", "third begin"}));
    // The third step began at the end of the last frame with a wait of 0. The first of these
    // frames ends that wait; the second brings its next frame and its end of frame, and the story
    // ends with it.
    Frames(2);
    EXPECT_EQ(calls.back(), "story ends");
    EXPECT_EQ(engine_.routines().Count(), 0u);
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(RoutineTest, StepsOfStepsAreAwaitedAllTheWayDown) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Nested());
    Seconds(1);
    EXPECT_EQ(calls.back(), "nested ends");
    // The last entry alone would not show a step that was resumed twice; the count does.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "story ends"), 1);
}

TEST_F(RoutineTest, StoppingARoutineStopsTheStepItAwaitsAndFreesBoth) {
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "a step's step" : "a step");
        calls.clear();
        Runner& r = MakeRunner();
        r.StartCoroutine(nested ? r.Nested() : r.Story());
        EXPECT_EQ(Tracked::alive, 1);
        r.gameObject().SetActive(false);
        // Checked without a frame in between: hiding frees the whole chain of awaiting routines at
        // once.
        EXPECT_EQ(Tracked::alive, 0);
        Seconds(1);
        EXPECT_EQ(calls.back(), "first begin");
        world().Destroy(r.gameObject());
    }
}

TEST_F(RoutineTest, AFailingStepPassesItsErrorToTheRoutineAwaitingIt) {
    Runner& r = MakeRunner();
    r.StartCoroutine(r.CatchesAFailingStep());
    r.StartCoroutine(r.AwaitsAFailingStep());
    // Frame 1 raises both errors: one routine catches its step's error, the other lets it escape
    // and ends. Frame 2 brings "went on".
    Frames(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"caught boom", "went on"}));
    EXPECT_TRUE(engine_.log().Contains("boom"));
    EXPECT_EQ(engine_.routines().Count(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAHiddenObject) {
    Runner& r = MakeRunner();
    r.gameObject().SetActive(false);
    // Calling Steps does not run its body; only starting it does. The refusal, a return value of
    // 0, therefore leaves no log entry and no Tracked behind.
    EXPECT_EQ(r.StartCoroutine(r.Steps("a", 0.1f)), 0u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Tracked::alive, 0);
}

// A window sleeps until the engine's next due moment: it must know it for each kind of wait.
TEST_F(RoutineTest, TheEngineSaysWhenItsNextFrameIsDue) {
    EXPECT_EQ(engine_.SecondsUntilDue(), std::nullopt) << "nothing runs: sleep until input";
    Runner& r = MakeRunner();
    r.StartCoroutine(r.Steps("a", 2.0f));
    Frames(1);
    // Has to be an ASSERT, as the lines below dereference the optional.
    ASSERT_TRUE(engine_.SecondsUntilDue());
    EXPECT_NEAR(*engine_.SecondsUntilDue(), 2.0 - 1.0 / 60.0, 1e-6);
    Seconds(1.0);
    EXPECT_NEAR(*engine_.SecondsUntilDue(), 1.0 - 1.0 / 60.0, 1e-6);
    // Stops in the very frame that resumes the routine, so the check below finds it parked on
    // NextFrame; one frame more and it would have ended.
    while (calls.size() < 2) {
        Frames(1);
    }
    EXPECT_EQ(calls.back(), "a after wait");
    EXPECT_EQ(engine_.SecondsUntilDue(), 0.0) << "waiting for the next frame";
    Seconds(0.5);
    EXPECT_EQ(engine_.SecondsUntilDue(), std::nullopt) << "the routine has ended";
    engine_.input().Key("7");
    EXPECT_EQ(engine_.SecondsUntilDue(), 0.0) << "queued input is handled at once";
    Frames(1);
    EXPECT_EQ(engine_.SecondsUntilDue(), std::nullopt);
}

}  // namespace
}  // namespace zalvoria
