#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zalvoria {

// Where a group of writes waits to be committed: CommitQueue.
class GroupCommitter {
public:
    // Commits what is queued, on the calling thread (see CommitQueue::Flush).
    virtual void Flush() = 0;

protected:
    ~GroupCommitter() = default;
};

// The outcome of one group of writes handed to the CommitQueue: committed or not. A call that
// must answer only once its writes are durable registers what to do next and returns to serve
// others meanwhile; the worker that flushes the group to disk runs it. Thread-safe.
class CommitWait {
public:
    explicit CommitWait(GroupCommitter* queue = nullptr) : queue_(queue) {}

    // Called once, by the thread that flushed (or failed) the group.
    void Finish(bool committed);
    // Runs `then` with the outcome: at once when it is known, otherwise on the thread that
    // calls Finish. At most one continuation.
    void Then(std::function<void(bool)> then);
    // Commits this group and everything queued with it on the calling thread, unless it is
    // finished. Only while its queue lives.
    void Flush();
    // Flushes, then blocks until the outcome is known.
    bool Get();

private:
    GroupCommitter* const queue_;
    std::mutex mutex_;
    std::optional<bool> committed_;
    std::function<void(bool)> then_;
    std::condition_variable* waiter_ = nullptr;
};

}  // namespace zalvoria
