#pragma once

#include <array>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/commit_wait.h"
#include "server/store.h"

namespace zalvoria {

// Group commit in two stages: calls hand their writes here and wait; one worker commits
// everything that queued up meanwhile in a single transaction and passes the group on; a
// flushing worker makes every group committed so far durable with one flush to disk and only
// then finishes their waits. The stages overlap: while one flush runs, the next groups are
// committed, and the next flush starts as soon as the previous one returns and covers them all
// (two flushing workers take turns, so one finishes its waits while the other flushes).
//
// Writes are committed in the order they were submitted. When a transaction fails, every call
// in it learns so (its wait finishes false) and `onFailure` runs on the committing worker
// before the next transaction, so the owner can fail what is still queued and reload its state.
// When a flush fails, every group it was to cover finishes false.
class CommitQueue {
public:
    // One transaction, visible to later ones but not yet durable; false after a rollback.
    using Commit = std::function<bool(const std::vector<StoreWrite>&)>;
    // Makes every transaction committed before the call durable; false when it could not.
    using Sync = std::function<bool()>;

    CommitQueue(Commit commit, Sync sync, std::function<void()> onFailure);
    // Commits and flushes what is queued, then stops the workers.
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    // Finishes true once the writes are committed and durable, false when they are not.
    std::shared_ptr<CommitWait> Submit(std::vector<StoreWrite> writes);
    // Fails every submission not yet taken by the committing worker.
    void FailQueued();

private:
    struct Pending {
        std::vector<StoreWrite> writes;
        std::shared_ptr<CommitWait> done;
    };

    void CommitQueued();
    void SyncCommitted();

    Commit commit_;
    Sync sync_;
    std::function<void()> onFailure_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;

    std::mutex syncMutex_;
    std::condition_variable syncWake_;
    std::vector<std::shared_ptr<CommitWait>> committed_;
    bool flushing_ = false;
    bool syncStopping_ = false;

    std::array<std::thread, 2> syncers_;
    std::thread committer_;
};

}  // namespace zalvoria
