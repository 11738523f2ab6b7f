#include "server/commit_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace zalvoria {
namespace {

// Only a guard against a hang: every wait below ends as soon as its condition holds.
constexpr auto kGuard = std::chrono::seconds(30);

StoreWrite Score(int32_t value) {
    return SetStatistic{1, "Score", value, 1};
}

// A log that records which writes were committed before each flush began. A gated log holds
// every flush until the test releases it; a failing log fails its flushes, and it refuses a
// commit holding a negative score.
class FakeLog {
public:
    explicit FakeLog(bool gated) : gated_(gated) {}

    bool Commit(const std::vector<StoreWrite>& writes) {
        std::lock_guard lock(mutex_);
        for (const StoreWrite& write : writes) {
            if (std::get<SetStatistic>(write).value < 0) {
                return false;
            }
        }
        for (const StoreWrite& write : writes) {
            values_.push_back(std::get<SetStatistic>(write).value);
        }
        committed_ += writes.size();
        changed_.notify_all();
        return true;
    }

    bool Sync() {
        std::unique_lock lock(mutex_);
        size_t flush = committedAtFlush_.size();
        committedAtFlush_.push_back(committed_);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !gated_ || released_.count(flush) != 0; });
        return !failing_;
    }

    // Lets flush `flush` (from 0) return.
    void Release(size_t flush) {
        std::lock_guard lock(mutex_);
        released_.insert(flush);
        changed_.notify_all();
    }
    void FailFlushes() {
        std::lock_guard lock(mutex_);
        failing_ = true;
    }
    bool AwaitCommitted(size_t writes) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kGuard, [&] { return committed_ >= writes; });
    }
    // How many writes were committed when flush `flush` (from 0) began, once it has begun.
    std::optional<size_t> AwaitFlush(size_t flush) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, kGuard, [&] { return committedAtFlush_.size() > flush; })) {
            return std::nullopt;
        }
        return committedAtFlush_[flush];
    }

    // The values committed so far, in commit order.
    std::vector<int32_t> Values() {
        std::lock_guard lock(mutex_);
        return values_;
    }

    CommitQueue::Commit CommitStep() {
        return [this](const std::vector<StoreWrite>& writes) { return Commit(writes); };
    }
    CommitQueue::Sync SyncStep() {
        return [this](size_t) { return Sync(); };
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool gated_;
    bool failing_ = false;
    size_t committed_ = 0;
    std::vector<int32_t> values_;
    std::vector<size_t> committedAtFlush_;
    std::set<size_t> released_;
};

// Whether a wait has finished yet, without blocking on it.
std::shared_ptr<std::atomic<bool>> Watch(const std::shared_ptr<CommitWait>& wait) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    wait->Then([finished](bool) { *finished = true; });
    return finished;
}

TEST(CommitQueue, NextWritesCommitAndFlushDuringAFlushAndAreAnsweredOnlyAfterTheirOwn) {
    FakeLog log(/*gated=*/true);
    CommitQueue queue(log.CommitStep(), log.SyncStep(), nullptr);

    std::shared_ptr<CommitWait> first = queue.Submit({Score(1)});
    auto firstFinished = Watch(first);
    first->Flush();
    ASSERT_EQ(log.AwaitFlush(0), 1u);

    std::shared_ptr<CommitWait> second = queue.Submit({Score(2), Score(3)});
    auto secondFinished = Watch(second);
    second->Flush();
    // Committed while the first flush still runs, and flushed without waiting for it; neither
    // answered while its own flush runs.
    ASSERT_TRUE(log.AwaitCommitted(3));
    ASSERT_EQ(log.AwaitFlush(1), 3u);
    EXPECT_FALSE(*firstFinished);
    EXPECT_FALSE(*secondFinished);

    // Each is answered when its own flush returns, whichever returns first.
    log.Release(1);
    EXPECT_TRUE(second->Get());
    EXPECT_FALSE(*firstFinished);
    log.Release(0);
    EXPECT_TRUE(first->Get());
}

TEST(CommitQueue, ThreadsCommittingAtOnceCommitEveryWriteOnceInTheOrderEachSubmittedThem) {
    constexpr int kThreads = 4;
    constexpr int kWritesEach = 300;
    FakeLog log(/*gated=*/false);
    CommitQueue queue(log.CommitStep(), log.SyncStep(), nullptr);
    std::vector<std::thread> threads;
    std::atomic<int> durable = 0;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::shared_ptr<CommitWait>> waits;
            for (int i = 0; i < kWritesEach; ++i) {
                waits.push_back(queue.Submit({Score(t * kWritesEach + i)}));
                // A thread that finds another committing leaves its write to that one.
                waits.back()->Flush();
            }
            for (const std::shared_ptr<CommitWait>& wait : waits) {
                durable += wait->Get() ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(durable, kThreads * kWritesEach);
    std::vector<int32_t> values = log.Values();
    ASSERT_EQ(values.size(), size_t{kThreads * kWritesEach});
    std::vector<int32_t> last(kThreads, -1);
    for (int32_t value : values) {
        int thread = value / kWritesEach;
        EXPECT_GT(value, last[thread]);
        last[thread] = value;
    }
}

TEST(CommitQueue, AFailureFailsTheWritesItConcernsAndTheEndStillFlushesWhatIsQueued) {
    FakeLog log(/*gated=*/false);
    std::atomic<int> failures = 0;
    std::shared_ptr<CommitWait> last;
    {
        CommitQueue queue(log.CommitStep(), log.SyncStep(), [&] { ++failures; });
        EXPECT_TRUE(queue.Submit({Score(1)})->Get());

        EXPECT_FALSE(queue.Submit({Score(2), Score(-1)})->Get());
        // The owner hears of the failed transaction before the next one runs.
        EXPECT_TRUE(queue.Submit({Score(4)})->Get());
        EXPECT_EQ(failures, 1);

        last = queue.Submit({Score(5)});
    }
    EXPECT_TRUE(last->Get());

    log.FailFlushes();
    CommitQueue queue(log.CommitStep(), log.SyncStep(), [&] { ++failures; });
    EXPECT_FALSE(queue.Submit({Score(6)})->Get());
    // A failed flush is not a failed transaction: the state the owner keeps stays as it is.
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace zalvoria
