/*
 * Checks the outbox that holds leaderboard updates until the service has taken them. Keep merges a
 * value into what is pending, Sending marks a value as on its way, and Sent or Failed settles it:
 * finished, pending again, or dropped. The state is kept in the preference file, so the last test
 * ends one run and starts another over the same file.
 */
#include "leaderboard/statistic_outbox.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/services/debug_log.h"
#include "platform/temp_folder.h"

namespace zalvoria {
namespace {

constexpr const char* kExperience = "ExperienceTotalScore";
constexpr const char* kHighScore = "CompetitionHighScore";

// One run of the game over a preference file that outlives it.
struct GameRun {
    Services services;
    std::unique_ptr<ServicesScope> scope;
    std::unique_ptr<Engine> engine;
    explicit GameRun(const std::filesystem::path& file) {
        services.preferences = PreferenceStore::Open(file);
        scope = std::make_unique<ServicesScope>(services);
        engine = std::make_unique<Engine>();
    }
    ~GameRun() {
        // The engine goes first, while the services are still installed; the services member
        // itself is destroyed after both.
        engine.reset();
        scope.reset();
    }
};

// The log line is expected to quote only the first line of the report, without the request id.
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
    box.Keep(kExperience, 4);
    box.Keep(kExperience, 6);
    box.Keep(kHighScore, 300);
    box.Keep(kHighScore, 200);
    EXPECT_EQ(box.Pending(kExperience), 10);
    EXPECT_EQ(box.Pending(kHighScore), 300);
    EXPECT_FALSE(box.Idle(kExperience));
    EXPECT_EQ(box.TakePending(kExperience), 10);
    EXPECT_FALSE(box.Pending(kExperience));
    EXPECT_TRUE(box.Idle(kExperience));
    // A sum never wraps round.
    box.Keep(kExperience, 2'000'000'000);
    // The sum would be 4,000,000,000, past the signed 32-bit limit, so it stops at that limit.
    box.Keep(kExperience, 2'000'000'000);
    EXPECT_EQ(box.Pending(kExperience), 2'147'483'647);
}

TEST(StatisticOutbox, NetworkFaultsWaitAndRefusalsAreDroppedWithALine) {
    testing::TempFolder folder;
    GameRun run(folder.path / "prefs.sqlite");
    StatisticOutbox& box = StatisticOutbox::Run();
    using Kind = BackendError::Kind;
    for (Kind kind : {Kind::network, Kind::server, Kind::throttled, Kind::loginAgain}) {
        box.Sending(kExperience, 2);
        EXPECT_FALSE(box.Idle(kExperience));
        box.Failed(kExperience, 2, Failure(kind));
    }
    // Four failures worth another try, 2 points each, add up to 8 pending.
    EXPECT_EQ(box.Pending(kExperience), 8);
    // Emptied first, or the 8 would keep the statistic from being idle below.
    box.TakePending(kExperience);
    box.Sending(kExperience, 5);
    box.Failed(kExperience, 5, Failure(Kind::final));
    EXPECT_TRUE(box.Idle(kExperience));
    EXPECT_TRUE(debugLog().Contains(
        "Leaderboard update dropped: ExperienceTotalScore 5 was refused (Name not available)"));
    box.Sending(kExperience, 7);
    box.Sent(kExperience, 7);
    EXPECT_TRUE(box.Idle(kExperience));
    // Each Sending counts, whatever came of it: 4 in the loop and 2 after it.
    EXPECT_EQ(box.Started(kExperience), 6);
}

TEST(StatisticOutbox, WhatWasOnTheWireWhenTheGameEndedIsPendingAtTheNextStart) {
    testing::TempFolder folder;
    const auto file = folder.path / "prefs.sqlite";
    {
        GameRun run(file);
        StatisticOutbox& box = StatisticOutbox::Run();
        box.Keep(kExperience, 1);
        box.Sending(kExperience, 5);
        box.Sending(kExperience, 3);
        box.Sent(kExperience, 3);
        box.Sending(kHighScore, 40);
        box.Sending(kHighScore, 90);
        box.Sent(kHighScore, 40);
    }
    GameRun again(file);
    StatisticOutbox& box = StatisticOutbox::Run();
    // The 1 kept and the 5 never answered make 6; the 3 was confirmed and is gone. Of the high
    // scores, only 90 was left unconfirmed.
    EXPECT_EQ(box.Pending(kExperience), 6);
    EXPECT_EQ(box.Pending(kHighScore), 90);
    EXPECT_EQ(box.Started(kExperience), 0);
}

}  // namespace
}  // namespace zalvoria
