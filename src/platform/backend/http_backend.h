#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/backend/reply_envelope.h"
#include "platform/backend/service_calls.h"

namespace zalvoria {

struct CurlLibrary;

// Where the leaderboard service is and how long the game gives it.
struct HttpBackendSettings {
    // "http://127.0.0.1:8787" for our own server, "https://<title>.<hosted service>" for a
    // hosted title. Calls go to `baseUrl` + "/Client/" + the call's name.
    std::string baseUrl = "http://127.0.0.1:8787";
    // Whether baseUrl is the game's own default, not an address someone chose.
    bool builtInAddress = false;
    std::string titleId = "ZALV1";
    // A call that has no connection by `connectTimeout`, or no whole answer by `totalTimeout`,
    // fails as a network fault.
    std::chrono::milliseconds connectTimeout{4000};
    std::chrono::milliseconds totalTimeout{10000};
    // Certificates to trust for https; empty means the system's own store. Certificates and
    // host names are always checked.
    std::string caFile;
    // The libcurl runtime to load at the first call. When it cannot be loaded every call fails
    // as a network fault.
    std::string curlLibrary = "libcurl.so.4";
};

// The leaderboard client over HTTP (libcurl), for our own zalvoria-server and for a hosted
// title alike.
//
// One worker thread runs every call at once on one libcurl multi handle. It starts with the
// first call and only then loads libcurl (see curl_library.h), so a game that never reaches
// the leaderboard never maps libcurl or its TLS libraries. The frame loop's
// thread only queues calls and, in Deliver(), hands finished replies to their handlers. So a
// slow or silent service never holds up a frame: the worst a call costs the frame loop is
// taking a lock to queue it.
//
// Rules and pitfalls (the calls' own: service_calls.h):
// - A handler that throws is stopped there with one debug line; the other replies are still
//   handed out.
// - Replies that have not been delivered when the client is destroyed are dropped, and so are
//   calls still on the wire (the worker stops at once, it does not wait for the time-outs).
class HttpBackend final : public ServiceCalls {
public:
    explicit HttpBackend(HttpBackendSettings settings);
    ~HttpBackend() override;
    HttpBackend(const HttpBackend&) = delete;
    HttpBackend& operator=(const HttpBackend&) = delete;

    const HttpBackendSettings& settings() const { return settings_; }

    bool AtBuiltInAddress() const override { return settings_.builtInAddress; }
    std::string ServiceName() const override { return settings_.baseUrl + " " + settings_.titleId; }
    void Deliver() override;
    bool Pending() const override;
    bool AwaitReplies(std::chrono::milliseconds limit) override;

private:
    using Job = Request;
    struct Finished {
        std::uint64_t id = 0;
        DecodedReply reply;
    };
    struct Transfer;

    void Send(Request request) override;
    void WorkerLoop();
    // Without libcurl: every call queued fails with `failure`, until the client goes.
    void FailEveryCall(const std::string& failure);
    void Publish(std::vector<Finished>& done);
    void WakeWorker();  // with mutex_ held
    void StartTransfer(void* multi, std::unique_ptr<Transfer> transfer,
                       std::unordered_map<void*, std::unique_ptr<Transfer>>& running);

    HttpBackendSettings settings_;

    mutable std::mutex mutex_;
    std::condition_variable settled_;
    std::deque<Job> queued_;
    std::deque<Finished> finished_;
    std::size_t unfinished_ = 0;  // queued or on the wire
    bool stopping_ = false;
    std::condition_variable wanted_;     // a call queued or stopping, while there is no multi_
    const CurlLibrary* curl_ = nullptr;  // set with multi_
    void* multi_ = nullptr;              // the worker's CURLM, kept opaque here
    std::thread worker_;                 // started by the first call
};

}  // namespace zalvoria
