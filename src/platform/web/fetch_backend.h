#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "platform/backend/http_backend.h"
#include "platform/backend/service_calls.h"

namespace zalvoria {

// The leaderboard client in a page: each call is one fetch by the browser (emscripten_fetch,
// no thread: a threaded page would need cross-origin isolation). The browser runs the
// transfer; its end lands between frames, is decoded there and waits for Deliver(), and the
// frame loop is woken for it. Only `baseUrl`, `titleId` and `totalTimeout` of the settings
// count: the browser keeps its own connections and certificates.
//
// A call to another origin than the page's needs that server's leave (CORS); the page's own
// server needs none.
class FetchBackend final : public ServiceCalls {
public:
    explicit FetchBackend(HttpBackendSettings settings);
    ~FetchBackend() override;
    FetchBackend(const FetchBackend&) = delete;
    FetchBackend& operator=(const FetchBackend&) = delete;

    std::string ServiceName() const override { return settings_.baseUrl + " " + settings_.titleId; }
    void Deliver() override;
    bool Pending() const override { return !finished_.empty(); }

private:
    struct Transfer;
    struct Finished {
        std::uint64_t id = 0;
        DecodedReply reply;
    };

    void Send(Request request) override;
    void Finish(Transfer& transfer, const RawReply& reply);

    HttpBackendSettings settings_;
    std::deque<Finished> finished_;
    Transfer* running_ = nullptr;  // a list of the transfers under way, to cut them loose
};

}  // namespace zalvoria
