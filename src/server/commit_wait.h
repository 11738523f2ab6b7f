#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace zalvoria {

// The outcome of one group of writes handed to the CommitQueue: committed or not. A call that
// must answer only once its writes are durable registers what to do next and returns to serve
// others meanwhile; the commit worker runs it. Thread-safe.
class CommitWait {
public:
    // Called once, by the commit worker.
    void Finish(bool committed);
    // Runs `then` with the outcome: at once when it is known, otherwise on the thread that
    // calls Finish. At most one continuation.
    void Then(std::function<void(bool)> then);
    // Blocks until the outcome is known.
    bool Get();

private:
    std::mutex mutex_;
    std::optional<bool> committed_;
    std::function<void(bool)> then_;
    std::condition_variable* waiter_ = nullptr;
};

}  // namespace zalvoria
