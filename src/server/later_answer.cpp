/*
 * Keeps a call's outcome and runs the waiting callback once both exist, whichever comes first.
 */
#include "server/later_answer.h"

namespace zalvoria {

void LaterAnswer::Give(std::string data) {
    data_ = std::move(data);
    Settle();
}

void LaterAnswer::Refuse(ApiError failure) {
    failure_ = std::move(failure);
    Settle();
}

void LaterAnswer::Fault(std::string why) {
    // Never empty, so fault() still tells a failure apart.
    fault_ = why.empty() ? "the store failed" : std::move(why);
    Settle();
}

void LaterAnswer::Settle() {
    given_ = true;
    if (then_) {
        // Held locally, so the callback may destroy this object while running.
        std::function<void()> then = std::move(then_);
        then_ = nullptr;
        then();
    }
}

void LaterAnswer::Then(std::function<void()> then) {
    if (given_) {
        then();
        return;
    }
    then_ = std::move(then);
}

}  // namespace zalvoria
