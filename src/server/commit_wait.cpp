/*
 * Holds one outcome, set under the mutex by Finish, which a caller takes either as a continuation
 * through Then or by blocking in Get.
 */
#include "server/commit_wait.h"

#include <condition_variable>

namespace zalvoria {

void CommitWait::Finish(bool committed) {
    std::function<void(bool)> then;
    {
        std::lock_guard lock(mutex_);
        committed_ = committed;
        then.swap(then_);
        if (waiter_ != nullptr) {
            waiter_->notify_all();
        }
    }
    // Runs after the lock is released, so the continuation can use this wait again without
    // deadlocking.
    if (then) {
        then(committed);
    }
}

void CommitWait::Then(std::function<void(bool)> then) {
    bool committed = false;
    {
        std::lock_guard lock(mutex_);
        if (!committed_) {
            then_ = std::move(then);
            return;
        }
        committed = *committed_;
    }
    then(committed);
}

void CommitWait::Flush() {
    {
        std::lock_guard lock(mutex_);
        if (committed_ || queue_ == nullptr) {
            return;
        }
    }
    queue_->Flush();
}

bool CommitWait::Get() {
    Flush();
    std::unique_lock lock(mutex_);
    // Lives on this stack, so Finish notifies it with the mutex held: Get cannot return and
    // destroy it midway.
    std::condition_variable known;
    waiter_ = &known;
    known.wait(lock, [this] { return committed_.has_value(); });
    waiter_ = nullptr;
    return *committed_;
}

}  // namespace zalvoria
