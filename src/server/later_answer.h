#pragma once

#include <functional>
#include <optional>
#include <string>

#include "server/envelope.h"

namespace zalvoria {

// The answer of a call that a store gives after the call has returned: the answer's `data`, an
// ApiError to answer with, or a fault of the store (answered as InternalServerError, its reason
// logged). Given once; whoever waits registers what to do next. Used on one thread: the event
// loop that made the call, on which the store gives the answer too.
class LaterAnswer {
public:
    void Give(std::string data);
    void Refuse(ApiError failure);
    void Fault(std::string why);
    // Runs `then` once the answer is given: at once when it is already.
    void Then(std::function<void()> then);

    bool Given() const { return given_; }
    // Set when the answer is a success.
    const std::optional<std::string>& data() const { return data_; }
    // Set when it is a refusal.
    const std::optional<ApiError>& failure() const { return failure_; }
    // Why the store failed, when it did.
    const std::string& fault() const { return fault_; }

private:
    void Settle();

    bool given_ = false;
    std::optional<std::string> data_;
    std::optional<ApiError> failure_;
    std::string fault_;
    std::function<void()> then_;
};

}  // namespace zalvoria
