#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backend/fault_server.h"
#include "backend/silent_port.h"
#include "platform/backend/http_backend.h"

namespace zalvoria {
namespace {

using namespace std::chrono_literals;
using testing::Fault;
using testing::FaultServer;

// The client against a service that misbehaves each way in turn: every call ends, none waits
// past its time-out, the fault reaches the error handler as a fault worth trying again (with
// the wait a throttled answer asks for), and once the service is well the same client's next
// call goes through.
TEST(NetworkFaults, EachFaultReachesTheErrorHandlerAndTheNextCallGoesThrough) {
    struct Case {
        const char* what;
        Fault fault;
        BackendError::Kind kind;
        int retryAfter;
    };
    const Case cases[] = {
        {"refusing", Fault::refusing, BackendError::Kind::network, 0},
        {"accepting and never answering", Fault::silent, BackendError::Kind::network, 0},
        {"closing in the middle of the answer", Fault::closingEarly, BackendError::Kind::network,
         0},
        {"answering with garbage", Fault::garbage, BackendError::Kind::network, 0},
        {"a 5xx", Fault::serverError, BackendError::Kind::server, 0},
        {"a 429 with retryAfterSeconds", Fault::throttled, BackendError::Kind::throttled, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FaultServer service;
        HttpBackendSettings settings;
        settings.baseUrl = service.url();
        settings.connectTimeout = 300ms;
        settings.totalTimeout = 300ms;
        HttpBackend client(settings);
        bool loggedIn = false;
        client.LoginWithCustomId(
            "faults", true, [&](const LoginResult&) { loggedIn = true; },
            [](const BackendError&) {});
        ASSERT_TRUE(client.AwaitReplies(10s));
        client.Deliver();
        ASSERT_TRUE(loggedIn);

        service.fault = c.fault;
        std::optional<BackendError> error;
        bool done = false;
        client.UpdateStatistic(
            "ExperienceTotalScore", 5, [&] { done = true; },
            [&](const BackendError& e) { error = e; });
        ASSERT_TRUE(client.AwaitReplies(10s)) << "the call ends, answered or timed out";
        client.Deliver();
        ASSERT_TRUE(error.has_value());
        EXPECT_FALSE(done);
        EXPECT_EQ(error->kind, c.kind) << error->report;
        EXPECT_TRUE(error->Retryable());
        EXPECT_EQ(error->retryAfterSeconds, c.retryAfter);
        EXPECT_FALSE(error->report.empty());

        service.fault = Fault::none;
        error.reset();
        client.UpdateStatistic(
            "ExperienceTotalScore", 5, [&] { done = true; },
            [&](const BackendError& e) { error = e; });
        ASSERT_TRUE(client.AwaitReplies(10s));
        client.Deliver();
        EXPECT_TRUE(done) << (error ? error->report : "");
    }
}

}  // namespace
}  // namespace zalvoria
