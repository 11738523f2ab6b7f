/*
 * Checks how points for the leaderboard are kept until a server has answered for them. Points
 * enter through Keep, NextToSend seals what is pending into a batch with an id, and Sent or Failed
 * settles that batch; the tests play the server's part themselves. Each test builds a GameRun
 * before it asks for the outbox, and a second GameRun over the same file stands for the next start
 * of the game.
 */
#include "leaderboard/statistic_outbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

// These names also end the outbox's preference keys and appear in its log lines, so the literal
// texts in the tests must change with them.
constexpr const char* kExperience = "ExperienceTotalScore";
constexpr const char* kHighScore = "CompetitionHighScore";

// One run of the game over a preference file that outlives it.
struct GameRun {
    Services services;
    std::unique_ptr<ServicesScope> scope;
    std::unique_ptr<Engine> engine;
    // The store is opened before the scope is made over the services, and the engine starts last,
    // when the preferences are already in place.
    explicit GameRun(const std::filesystem::path& file) {
        services.preferences = PreferenceStore::Open(file);
        scope = std::make_unique<ServicesScope>(services);
        engine = std::make_unique<Engine>();
    }
    // Taken down in the reverse order: the engine ends while the scope still stands, and
    // `services`, which the scope was made from, is destroyed after this body.
    ~GameRun() {
        engine.reset();
        scope.reset();
    }
};

// The report has two lines on purpose of the log check: the line about a dropped update must quote
// only the first, "Name not available".
BackendError Failure(BackendError::Kind kind) {
    BackendError e;
    e.kind = kind;
    e.report = "Name not available\nRequestId: 9";
    return e;
}

TEST(StatisticOutbox, ExperienceAddsUpAndTheHighScoreKeepsItsBest) {
    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite");
    StatisticOutbox& box = StatisticOutbox::Run();
    EXPECT_TRUE(box.Idle(kExperience));
    // The statistic's name decides how values combine: experience gives 4 + 6 = 10, while the high
    // score keeps 300 and ignores the later 200.
    box.Keep(kExperience, 4);
    box.Keep(kExperience, 6);
    box.Keep(kHighScore, 300);
    box.Keep(kHighScore, 200);
    EXPECT_EQ(box.Pending(kExperience), 10);
    EXPECT_EQ(box.Pending(kHighScore), 300);
    EXPECT_FALSE(box.Idle(kExperience));
    const auto batch = box.NextToSend(kExperience);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->value, 10);
    // Sealing moved the 10 points into the batch, so nothing is left pending.
    EXPECT_FALSE(box.Pending(kExperience));
    box.Sent(kExperience, *batch);
    EXPECT_TRUE(box.Idle(kExperience));
    // A sum never wraps round.
    box.Keep(kExperience, 2'000'000'000);
    // The true sum, 4,000,000,000, does not fit in 32 signed bits, so it stops at the largest
    // value that does.
    box.Keep(kExperience, 2'000'000'000);
    EXPECT_EQ(box.Pending(kExperience), 2'147'483'647);
}

// The batch is sealed with its id before it goes, keeps that id through every failure and
// resend, and what is earned meanwhile waits for the next batch, under another id.
TEST(StatisticOutbox, ABatchKeepsItsIdUntilItIsAnsweredAndLaterPointsStartTheNext) {
    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite");
    StatisticOutbox& box = StatisticOutbox::Run();
    using Kind = BackendError::Kind;
    box.Keep(kExperience, 2);
    const auto first = box.NextToSend(kExperience);
    ASSERT_TRUE(first);
    EXPECT_THAT(first->id, ::testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(box.Sealed(kExperience)->id, first->id);
    EXPECT_EQ(preferences().GetString("Leaderboard Outbox Batch Id ExperienceTotalScore"),
              first->id);
    // One batch on the wire at a time.
    box.Keep(kExperience, 3);
    EXPECT_FALSE(box.NextToSend(kExperience));
    // Each pass begins and ends with the batch on the wire. A failure that may pass makes its 2
    // points count as pending again beside the 3 earned since, hence 5, but the resend still
    // carries 2 under the old id.
    for (Kind kind : {Kind::network, Kind::server, Kind::throttled, Kind::loginAgain}) {
        box.Failed(kExperience, *first, Failure(kind));
        EXPECT_EQ(box.Pending(kExperience), 5);
        const auto again = box.NextToSend(kExperience);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->id, first->id);
        EXPECT_EQ(again->value, 2);
        EXPECT_EQ(again->number, first->number);
    }
    box.Sent(kExperience, *first);
    const auto second = box.NextToSend(kExperience);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value, 3);
    EXPECT_NE(second->id, first->id);
    EXPECT_EQ(second->number, first->number + 1);
    // A final failure drops the batch instead of returning it to the pending points, so the outbox
    // is idle without a Sent.
    box.Failed(kExperience, *second, Failure(Kind::final));
    EXPECT_TRUE(box.Idle(kExperience));
    EXPECT_TRUE(debugLog().Contains(
        "Leaderboard update dropped: ExperienceTotalScore 3 was refused (Name not available)"));
    // Counts every send that started: the first, four resends and the second batch. The call that
    // was turned away while a batch was on the wire does not count.
    EXPECT_EQ(box.Started(kExperience), 6);
    // Held, nothing goes; released, it does.
    box.Keep(kHighScore, 90);
    box.Hold(kHighScore);
    EXPECT_FALSE(box.NextToSend(kHighScore));
    box.Release(kHighScore);
    EXPECT_EQ(box.NextToSend(kHighScore)->value, 90);
}

TEST(StatisticOutbox, ABatchOnTheWireWhenTheGameEndedGoesAgainWithItsIdAtTheNextStart) {
    testing::TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    std::string id;
    {
        GameRun run(file);
        StatisticOutbox& box = StatisticOutbox::Run();
        box.Keep(kExperience, 5);
        id = box.NextToSend(kExperience)->id;
        box.Keep(kExperience, 1);
        box.Keep(kHighScore, 40);
    }
    {
        // What an older game left on the wire, without an id, waits again.
        auto store = PreferenceStore::Open(file);
        // No game is running now, and this store closes at the end of the block, before the next
        // run opens the file.
        store->SetInt("Leaderboard Outbox Sending ExperienceTotalScore", 7);
    }
    GameRun again(file);
    StatisticOutbox& box = StatisticOutbox::Run();
    // The unanswered 5, the 1 earned after it and the 7 without an id make 13. The sealed 5 goes
    // first by itself, which leaves 1 + 7 = 8 for the batch after it.
    EXPECT_EQ(box.Pending(kExperience), 13);
    EXPECT_EQ(box.Pending(kHighScore), 40);
    // The count belongs to one run: the send before the restart is not in it.
    EXPECT_EQ(box.Started(kExperience), 0);
    const auto resent = box.NextToSend(kExperience);
    ASSERT_TRUE(resent);
    EXPECT_EQ(resent->id, id);
    EXPECT_EQ(resent->value, 5);
    box.Sent(kExperience, *resent);
    EXPECT_EQ(box.NextToSend(kExperience)->value, 8);
}

}  // namespace
}  // namespace zalvoria
