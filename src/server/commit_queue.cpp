#include "server/commit_queue.h"

namespace zalvoria {

CommitQueue::CommitQueue(Commit commit, Sync sync, std::function<void()> onFailure)
    : commit_(std::move(commit)),
      sync_(std::move(sync)),
      onFailure_(std::move(onFailure)),
      syncers_{std::thread([this] { SyncCommitted(); }), std::thread([this] { SyncCommitted(); })},
      committer_([this] { CommitQueued(); }) {}

CommitQueue::~CommitQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    committer_.join();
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
    auto done = std::make_shared<CommitWait>();
    Pending pending{std::move(writes), done};
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(pending));
    }
    wake_.notify_one();
    return done;
}

void CommitQueue::FailQueued() {
    std::deque<Pending> failed;
    {
        std::lock_guard lock(mutex_);
        failed.swap(queue_);
    }
    for (Pending& pending : failed) {
        pending.done->Finish(false);
    }
}

void CommitQueue::CommitQueued() {
    std::vector<StoreWrite> writes;
    for (;;) {
        std::deque<Pending> batch;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) {
                return;
            }
            batch.swap(queue_);
        }
        writes.clear();
        for (Pending& pending : batch) {
            for (StoreWrite& write : pending.writes) {
                writes.push_back(std::move(write));
            }
        }
        if (!commit_(writes)) {
            for (Pending& pending : batch) {
                pending.done->Finish(false);
            }
            if (onFailure_) {
                onFailure_();
            }
            continue;
        }
        {
            std::lock_guard lock(syncMutex_);
            for (Pending& pending : batch) {
                committed_.push_back(std::move(pending.done));
            }
        }
        syncWake_.notify_all();
    }
}

void CommitQueue::SyncCommitted() {
    std::vector<std::shared_ptr<CommitWait>> covered;
    for (;;) {
        {
            std::unique_lock lock(syncMutex_);
            syncWake_.wait(lock,
                           [this] { return !flushing_ && (syncStopping_ || !committed_.empty()); });
            if (committed_.empty()) {
                return;
            }
            covered.swap(committed_);
            flushing_ = true;
        }
        // Everything in `covered` was committed before this flush began.
        bool durable = sync_();
        {
            std::lock_guard lock(syncMutex_);
            flushing_ = false;
        }
        syncWake_.notify_all();
        for (std::shared_ptr<CommitWait>& done : covered) {
            done->Finish(durable);
        }
        covered.clear();
    }
}

}  // namespace zalvoria
