#pragma once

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

// Group commit: calls hand their writes here and wait; one worker thread commits everything
// that queued up meanwhile in a single transaction, so many players' updates share one flush
// to disk while each call is still answered only after its own writes are durable.
//
// Writes are committed in the order they were submitted. When a transaction fails, every call
// in it learns so (its wait finishes false) and `onFailure` runs on the worker thread before
// the next transaction, so the owner can fail what is still queued and reload its state.
class CommitQueue {
public:
    CommitQueue(Store& store, std::function<void()> onFailure);
    // Commits what is queued, then stops the worker.
    ~CommitQueue();
    CommitQueue(const CommitQueue&) = delete;
    CommitQueue& operator=(const CommitQueue&) = delete;

    // Finishes true once the writes are committed, false when their transaction failed.
    std::shared_ptr<CommitWait> Submit(std::vector<StoreWrite> writes);
    // Fails every submission not yet taken by the worker.
    void FailQueued();

private:
    struct Pending {
        std::vector<StoreWrite> writes;
        std::shared_ptr<CommitWait> done;
    };

    void Work();

    Store& store_;
    std::function<void()> onFailure_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Pending> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zalvoria
