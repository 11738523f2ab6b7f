#include "server/commit_queue.h"

namespace zalvoria {

CommitQueue::CommitQueue(Store& store, std::function<void()> onFailure)
    : store_(store), onFailure_(std::move(onFailure)), worker_([this] { Work(); }) {}

CommitQueue::~CommitQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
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

void CommitQueue::Work() {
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
        std::vector<StoreWrite> writes;
        for (Pending& pending : batch) {
            for (StoreWrite& write : pending.writes) {
                writes.push_back(std::move(write));
            }
        }
        bool committed = store_.Apply(writes);
        for (Pending& pending : batch) {
            pending.done->Finish(committed);
        }
        if (!committed && onFailure_) {
            onFailure_();
        }
    }
}

}  // namespace zalvoria
