// The leaderboard client's reading of an answer: any body with any HTTP status, header values
// and call. The first byte picks the call, the next two the HTTP status, the next the
// Retry-After header; the rest is the body. Besides not crashing or throwing:
// - every answer gives either an error or the call's fields, never a success with no data
//   behind it;
// - an error is worth trying again exactly when it is a network fault, a 5xx or throttling,
//   and a throttled one never asks to wait a negative time.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "platform/backend/reply_envelope.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    if (size < 4) {
        return 0;
    }
    constexpr BackendCall kCalls[] = {BackendCall::login,        BackendCall::displayName,
                                      BackendCall::statistics,   BackendCall::leaderboard,
                                      BackendCall::aroundPlayer, BackendCall::classJoin,
                                      BackendCall::classStatus,  BackendCall::classLeave,
                                      BackendCall::classResults, BackendCall::classLessons};
    const BackendCall call = kCalls[data[0] % std::size(kCalls)];
    RawReply reply;
    reply.answered = true;
    reply.httpStatus = 100 + (data[1] << 8 | data[2]) % 500;
    reply.retryAfterHeader = data[3] % 128;
    reply.requestId = "fuzz-request";
    reply.body = std::string(fuzz::Text(data + 4, size - 4));

    const DecodedReply decoded = DecodeReply(call, reply);
    if (decoded.error) {
        const BackendError& e = *decoded.error;
        fuzz::Check(e.Retryable() == (e.kind == BackendError::Kind::network ||
                                      e.kind == BackendError::Kind::server ||
                                      e.kind == BackendError::Kind::throttled),
                    "retryable errors are network faults, 5xx and throttling", reply.body);
        fuzz::Check(e.retryAfterSeconds >= 0, "no error asks to wait a negative time", reply.body);
        return 0;
    }
    if (call == BackendCall::login) {
        fuzz::Check(!decoded.sessionTicket.empty(), "a login that succeeds holds a ticket",
                    reply.body);
    }
    return 0;
}
