#include "server/commit_queue.h"

namespace zalvoria {

// The workers start using the mutexes and lists at once, so `syncers_` must stay the last member
// declared: members are built in that order.
CommitQueue::CommitQueue(Commit commit, Sync sync, std::function<void()> onFailure)
    : commit_(std::move(commit)),
      sync_(std::move(sync)),
      onFailure_(std::move(onFailure)),
      syncers_{std::thread([this] { SyncCommitted(0); }),
               std::thread([this] { SyncCommitted(1); })} {}

// The order matters: the last rounds reach the workers before they are told to stop, and a worker
// leaves only when nothing committed is waiting. The joins therefore also wait for the final
// flush.
CommitQueue::~CommitQueue() {
    {
        std::lock_guard commitLock(commitMutex_);
        CommitRounds();
    }
    {
        std::lock_guard lock(syncMutex_);
        syncStopping_ = true;
    }
    syncWake_.notify_all();
    for (std::thread& syncer : syncers_) {
        syncer.join();
    }
}

std::shared_ptr<CommitWait> CommitQueue::Submit(std::vector<StoreWrite> writes) {
    auto done = std::make_shared<CommitWait>(this);
    std::lock_guard lock(mutex_);
    queue_.push_back({std::move(writes), done});
    return done;
}

// Reaches only what is still queued; a batch already taken by CommitRounds is finished there. The
// waits are finished after the lock is released.
void CommitQueue::FailQueued() {
    std::vector<Pending> failed;
    {
        std::lock_guard lock(mutex_);
        failed.swap(queue_);
    }
    for (Pending& pending : failed) {
        pending.done->Finish(false);
    }
}

bool CommitQueue::HasQueued() {
    std::lock_guard lock(mutex_);
    return !queue_.empty();
}

void CommitQueue::Flush() {
    // A thread that finds the queue taken leaves: the one committing looks again after it lets
    // go, so writes queued before the other gave up are never left behind.
    while (HasQueued() && commitMutex_.try_lock()) {
        // try_lock already took the mutex, so the guard adopts it and only sees to the release.
        std::lock_guard commitLock(commitMutex_, std::adopt_lock);
        CommitRounds();
    }
}

void CommitQueue::CommitRounds() {
    std::vector<Pending> batch;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) {
                return;
            }
            batch.swap(queue_);
        }
        writes_.clear();
        for (Pending& pending : batch) {
            for (StoreWrite& write : pending.writes) {
                writes_.push_back(std::move(write));
            }
        }
        // A group with nothing to write (an update already applied) waits only for the groups
        // before it.
        if (!writes_.empty() && !commit_(writes_)) {
            for (Pending& pending : batch) {
                pending.done->Finish(false);
            }
            if (onFailure_) {
                onFailure_();
            }
            batch.clear();
            continue;
        }
        {
            std::lock_guard lock(syncMutex_);
            for (Pending& pending : batch) {
                committed_.push_back(std::move(pending.done));
            }
        }
        syncWake_.notify_one();
        batch.clear();
    }
}

void CommitQueue::SyncCommitted(size_t worker) {
    std::vector<std::shared_ptr<CommitWait>> covered;
    for (;;) {
        {
            std::unique_lock lock(syncMutex_);
            syncWake_.wait(lock, [this] { return syncStopping_ || !committed_.empty(); });
            // Empty after the wait means stopping; while groups remain, they are flushed first,
            // even during shutdown.
            if (committed_.empty()) {
                return;
            }
            // Takes every waiting group at once, so one flush serves several transactions and the
            // other worker can take those that follow.
            covered.swap(committed_);
        }
        // Everything in `covered` was committed before this flush began; a flush that began
        // earlier may still run.
        bool durable = sync_(worker);
        for (std::shared_ptr<CommitWait>& done : covered) {
            done->Finish(durable);
        }
        covered.clear();
    }
}

}  // namespace zalvoria
