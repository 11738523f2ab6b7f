#pragma once

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/commit_wait.h"
#include "server/store.h"

namespace zalvoria {

// Group commit in two stages. Calls hand their writes here and wait. The threads that serve
// them commit (Flush, or a blocking CommitWait::Get): one commit takes everything queued so far
// into a single transaction, on the calling thread, and passes the group on; a serving thread
// commits once per turn of its event loop, after the requests that turn read, so an update
// costs no hand-over to a thread of its own. A flushing worker then makes every group committed
// so far durable with one flush to disk and only then finishes their waits. The stages overlap:
// while one flush runs, the next groups are committed, and the other flushing worker flushes
// them at once rather than after it (the disk takes several flushes at once, each little slower
// than one alone), or finishes its own waits meanwhile.
//
// Transactions run one at a time, in the order the writes were submitted; a thread that finds
// another committing leaves its writes to that one, which looks again before it lets go. When a
// transaction fails, every call in it learns so (its wait finishes false) and `onFailure` runs
// before the next transaction, so the owner can fail what is still queued and reload its state.
// When a flush fails, every group it was to cover finishes false.
class CommitQueue final : public GroupCommitter {
public:
    // One transaction, visible to later ones but not yet durable; false after a rollback.
    using Commit = std::function<bool(const std::vector<StoreWrite>&)>;
    // Makes every transaction committed before the call durable; false when it could not. Called
    // by both flushing workers, also at once; each passes its own number (0 or 1).
    using Sync = std::function<bool(size_t worker)>;

    CommitQueue(Commit commit, Sync sync, std::function<void()> onFailure);
    // Commits and flushes what is queued, then stops the workers.
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    // Finishes true once the writes are committed and durable, false when they are not. Someone
    // must then commit them: the caller (Flush), or a Get() on the wait.
    std::shared_ptr<CommitWait> Submit(std::vector<StoreWrite> writes);
    // Commits what is queued, on the calling thread, and hands it to the flushing workers;
    // returns without waiting for the disk. Returns at once when another thread is committing
    // (that one takes the queue).
    void Flush() override;
    // Fails every submission not yet committed.
    void FailQueued();

private:
    struct Pending {
        std::vector<StoreWrite> writes;
        std::shared_ptr<CommitWait> done;
    };

    bool HasQueued();
    // Commits what is queued, in rounds until the queue is empty, and hands each committed
    // round to the flushing workers. Caller holds commitMutex_.
    void CommitRounds();
    void SyncCommitted(size_t worker);

    Commit commit_;
    Sync sync_;
    std::function<void()> onFailure_;

    std::mutex mutex_;
    std::vector<Pending> queue_;
    // Held while taking from the queue and committing, so transactions keep the queue's order.
    std::mutex commitMutex_;
    std::vector<StoreWrite> writes_;

    std::mutex syncMutex_;
    std::condition_variable syncWake_;
    std::vector<std::shared_ptr<CommitWait>> committed_;
    bool syncStopping_ = false;

    std::array<std::thread, 2> syncers_;
};

}  // namespace zalvoria
