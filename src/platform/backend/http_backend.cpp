/*
 * Sends the service calls over HTTP with libcurl on one worker thread and brings the replies back
 * to the thread that calls Deliver(). Send() queues a request; WorkerLoop() makes a Transfer of
 * it, drives it to its end and decodes the outcome, and Publish() puts that in finished_ for
 * Deliver() to pass to Hand(). If libcurl cannot be used, FailEveryCall() takes the loop's place
 * and answers the queued calls with the reason. Both queues, the stop flag, the count of
 * unfinished calls and multi_ are shared between the threads under mutex_.
 */
#include "platform/backend/http_backend.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <vector>

#include "platform/backend/curl_library.h"
#include "platform/services/debug_log.h"
#include "platform/services/frame_wake.h"

namespace zalvoria {

namespace {

// A reply bigger than this is no answer of the service; the transfer is cut off. A class's
// lessons come whole in one answer, some 30 KB for each lesson of 500 questions.
constexpr std::size_t kLongestReply = 8u << 20;
// How long the worker sleeps at most between looks at its transfers while some are under way.
// With none under way it sleeps until a call wakes it: a still game costs nothing here.
constexpr int kWorkerPollMs = 1000;
// About 24.8 days in milliseconds; should it run out, the worker merely goes round its loop once
// more.
constexpr int kIdleWorkerPollMs = std::numeric_limits<int>::max();
// Connections kept open to the service at most; further calls wait for one of them. A game
// needs few, and a small server gives each open connection a thread.
constexpr long kMostConnections = 4;

// Header names have no fixed case, and HTTP/2 sends them in lower case. The casts keep tolower()
// defined for bytes above 127.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) !=
                                    std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// Takes the line end off a header value as well as the blanks: " 30\r\n" gives "30", and a text of
// blanks alone gives an empty one.
std::string Trimmed(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) {
        ++start;
    }
    return text.substr(start);
}

}  // namespace

// One call on the wire: the request, what came back so far, and libcurl's lists that must live
// as long as the transfer.
struct HttpBackend::Transfer {
    const CurlLibrary& curl;
    Job job;
    std::string url;
    RawReply reply;
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;
    // libcurl writes its message here while the transfer runs; a zero first byte means it gave
    // none.
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLong = false;

    explicit Transfer(const CurlLibrary& library) : curl(library) {}
    // libcurl holds the address of this object for its callbacks, so a transfer must stay where it
    // was made.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle goes before the header list it points to. slist_free_all() accepts a null list.
    ~Transfer() {
        if (easy) {
            curl.easy_cleanup(easy);
        }
        curl.slist_free_all(headers);
    }

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // The limit is 8388608 bytes: with 8388000 held, a piece of 1000 is refused. Returning 0
        // for a piece that has bytes makes libcurl end the transfer with a write error.
        if (t.reply.body.size() + bytes > kLongestReply) {
            t.tooLong = true;
            return 0;
        }
        t.reply.body.append(data, bytes);
        return bytes;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t bytes = size * count;
        // libcurl passes one whole header line for each call, with its line end but no closing
        // zero, hence the explicit length.
        const std::string line(data, bytes);
        if (StartsWithNoCase(line, "HTTP/")) {
            // A new answer starts (after an interim one): forget what the last one said.
            t.reply.requestId.clear();
            t.reply.retryAfterHeader = 0;
        } else if (StartsWithNoCase(line, "X-RequestId:")) {
            // 12 is the length of "X-RequestId:", and of "Retry-After:" below. The id is cut at
            // 128 characters.
            t.reply.requestId = Trimmed(line.substr(12)).substr(0, 128);
        } else if (StartsWithNoCase(line, "Retry-After:")) {
            const std::string value = Trimmed(line.substr(12));
            // At most six digits, so stoi() cannot overflow: "120" gives 120. The date form of
            // this header fails the digit test and leaves the value 0.
            if (!value.empty() && value.size() < 7 &&
                std::all_of(value.begin(), value.end(),
                            [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
                t.reply.retryAfterHeader = std::stoi(value);
            }
        }
        return bytes;
    }
};

HttpBackend::HttpBackend(HttpBackendSettings settings)
    : ServiceCalls(settings.titleId), settings_(std::move(settings)) {}

HttpBackend::~HttpBackend() {
    {
        // The lock must be released before the join, because the worker takes mutex_ to see the
        // flag. Calls still queued or under way then end without a reply.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        WakeWorker();
    }
    if (worker_.joinable()) {
        worker_.join();
    }
}

// Call with mutex_ held, which keeps multi_ alive during the call. With multi_ set the worker
// sleeps in multi_poll(), otherwise on wanted_ in FailEveryCall(). multi_wakeup() is made to be
// called from another thread.
void HttpBackend::WakeWorker() {
    if (multi_) {
        curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    } else {
        wanted_.notify_one();
    }
}

void HttpBackend::Send(Request request) {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(request));
    ++unfinished_;
    // The first call starts the worker, which finds the request already queued and needs no
    // wake-up.
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { WorkerLoop(); });
    } else {
        WakeWorker();
    }
}

void HttpBackend::Deliver() {
    std::deque<Finished> ready;
    {
        // Handlers run without the lock, so they can call Send(), which takes it. Replies
        // published meanwhile wait for the next Deliver().
        std::lock_guard lock(mutex_);
        ready.swap(finished_);
    }
    for (Finished& f : ready) {
        Hand(f.id, f.reply);
    }
}

bool HttpBackend::Pending() const {
    // The frame loop may sleep while calls are on the wire: the worker wakes it when a reply
    // is ready.
    std::lock_guard lock(mutex_);
    return !finished_.empty();
}

bool HttpBackend::AwaitReplies(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // Zero means every reply is in finished_ or was taken from there, not that its handler has
    // run.
    return settled_.wait_for(lock, limit, [this] { return unfinished_ == 0; });
}

void HttpBackend::StartTransfer(void* multi, std::unique_ptr<Transfer> t,
                                std::unordered_map<void*, std::unique_ptr<Transfer>>& running) {
    const CurlLibrary& curl = *curl_;
    t->url = CallUrl(settings_.baseUrl, t->job.call);
    t->easy = curl.easy_init();
    CURL* e = t->easy;
    for (const std::string& header : RequestHeaders(t->job.ticket, t->job.updateId)) {
        t->headers = curl.slist_append(t->headers, header.c_str());
    }
    // No "100 continue" round trip before the body.
    t->headers = curl.slist_append(t->headers, "Expect:");
    curl.easy_setopt(e, CURLOPT_URL, t->url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as a plain 3xx status, so the headers, ticket included, are not sent
    // on to another address.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl keeps this pointer and copies nothing, so the body must stay unchanged in the
    // Transfer until the end. The size below spares it from looking for a closing zero.
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, t->job.body.c_str());
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->job.body.size()));
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl.easy_setopt(e, CURLOPT_USERAGENT, "Zalvoria");
    // Keeps libcurl from using signals for its timeouts, which would disturb the other threads.
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeout.count()));
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings_.totalTimeout.count()));
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) {
        curl.easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
    }
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl.multi_add_handle(static_cast<CURLM*>(multi), e);
    // Keyed by the easy handle, since that is what a finished message names. The map owns
    // pointers, so growing it does not move the Transfer that libcurl points to.
    running.emplace(e, std::move(t));
}

// Call without mutex_ held. Moving the elements out leaves the size of `done` as it was, so the
// count taken off below is right.
void HttpBackend::Publish(std::vector<Finished>& done) {
    {
        std::lock_guard lock(mutex_);
        for (Finished& f : done) {
            finished_.push_back(std::move(f));
        }
    }
    zalvoria::WakeFrameLoop();
    // Counted as settled only after the wake-up, so whoever waits for the replies also sees
    // the frame loop woken.
    {
        std::lock_guard lock(mutex_);
        unfinished_ -= done.size();
    }
    settled_.notify_all();
}

void HttpBackend::FailEveryCall(const std::string& failure) {
    for (;;) {
        std::deque<Job> failing;
        {
            std::unique_lock lock(mutex_);
            // The condition is tested before sleeping, so calls queued while the library was being
            // opened are answered at once.
            wanted_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (stopping_) {
                return;
            }
            failing.swap(queued_);
        }
        std::vector<Finished> done;
        for (const Job& job : failing) {
            RawReply reply;
            reply.failure = failure;
            done.push_back({job.id, DecodeReply(job.call, reply)});
        }
        Log("A leaderboard call could not be made: " + failure);
        Publish(done);
    }
}

void HttpBackend::WorkerLoop() {
    std::string failure;
    // Opened here on the worker, so the caller of Send() does not wait for the library to load.
    const CurlLibrary* curl = OpenCurlLibrary(settings_.curlLibrary, failure);
    CURLM* multi = curl ? curl->multi_init() : nullptr;
    if (!multi) {
        FailEveryCall(curl ? "libcurl cannot make its transfer set" : failure);
        return;
    }
    curl->multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMostConnections);
    curl->multi_setopt(multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, kMostConnections);
    {
        // From here on WakeWorker() uses multi_wakeup(). Calls queued earlier are picked up by the
        // first pass of the loop.
        std::lock_guard lock(mutex_);
        curl_ = curl;
        multi_ = multi;
    }
    std::unordered_map<void*, std::unique_ptr<Transfer>> running;
    for (;;) {
        std::deque<Job> starting;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                break;
            }
            starting.swap(queued_);
        }
        for (Job& job : starting) {
            auto t = std::make_unique<Transfer>(*curl);
            t->job = std::move(job);
            StartTransfer(multi, std::move(t), running);
        }

        int stillRunning = 0;
        // Does what can be done now without waiting; the waiting is left to multi_poll() at the
        // end of the pass.
        curl->multi_perform(multi, &stillRunning);
        std::vector<Finished> done;
        int left = 0;
        while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            auto found = running.find(message->easy_handle);
            if (found == running.end()) {
                continue;
            }
            Transfer& t = *found->second;
            const CURLcode result = message->data.result;
            if (result == CURLE_OK) {
                long status = 0;
                curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
                t.reply.answered = true;
                t.reply.httpStatus = static_cast<int>(status);
            } else {
                t.reply.answered = false;
                t.reply.timedOut = result == CURLE_OPERATION_TIMEDOUT;
                long osError = 0;
                curl->easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osError);
                // A failed connection has one curl code for several causes, and the system error
                // tells them apart: ECONNREFUSED means refused, ENETUNREACH means no network.
                t.reply.noNetwork =
                    result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                    osError == ENETUNREACH || osError == EHOSTUNREACH || osError == ENETDOWN;
                t.reply.refused = result == CURLE_COULDNT_CONNECT && osError == ECONNREFUSED;
                // The length limit comes first, as libcurl itself would report just a write error.
                // After it the detailed message is preferred to the general one for the code.
                t.reply.failure = t.tooLong             ? std::string("the reply was too long")
                                  : t.errorText[0] != 0 ? std::string(t.errorText)
                                                        : std::string(curl->easy_strerror(result));
            }
            Finished f;
            f.id = t.job.id;
            f.reply = DecodeReply(t.job.call, t.reply);
            done.push_back(std::move(f));
            // Removing the handle makes `message` invalid, so its result was copied above. It must
            // also precede the erase, which destroys the Transfer and its easy handle.
            curl->multi_remove_handle(multi, t.easy);
            running.erase(found);
        }
        if (!done.empty()) {
            Publish(done);
        }
        // Returns early on network activity or a wake-up. A wake-up sent before the sleep begins
        // is remembered, so a call queued during this pass is not left waiting.
        curl->multi_poll(multi, nullptr, 0, running.empty() ? kIdleWorkerPollMs : kWorkerPollMs,
                         nullptr);
    }
    // Handles leave the set before they are cleaned up, and the set itself goes last.
    for (auto& [easy, t] : running) {
        curl->multi_remove_handle(multi, t->easy);
    }
    running.clear();
    {
        // Cleared under the lock before the set is freed, so WakeWorker() cannot reach a dead
        // handle.
        std::lock_guard lock(mutex_);
        multi_ = nullptr;
    }
    curl->multi_cleanup(multi);
}

}  // namespace zalvoria
