/*
 * Sends service calls through the browser's fetch and hands the decoded replies over when asked.
 * Send puts each call in a Transfer on the heap and links it into the running list; when the fetch
 * ends, OnEnd builds a RawReply, and Finish unlinks the transfer, queues the decoded reply and
 * wakes the frame loop. Replies then wait until Deliver is called. A transfer may outlive the
 * backend, so it frees itself in OnEnd.
 */
#include "platform/web/fetch_backend.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/services/frame_wake.h"

namespace zalvoria {

namespace {

// A reply bigger than this is no answer of the service. A class's lessons come whole in one
// answer, some 30 KB for each lesson of 500 questions.
constexpr std::size_t kLongestReply = 8u << 20;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The two headers the replies are read for.
void ReadHeaders(emscripten_fetch_t* fetch, RawReply& reply) {
    const std::size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) {
        return;
    }
    // One more than the length, for the closing null.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    for (char** p = pairs; p && p[0] && p[1]; p += 2) {
        const std::string name = Lower(p[0]);
        std::string value = p[1];
        // White space left at the end would fail the digits test for the retry time.
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) {
            value.pop_back();
        }
        if (name == "x-requestid") {
            reply.requestId = value.substr(0, 128);
        } else if (name == "retry-after" && !value.empty() && value.size() < 7 &&
                   std::all_of(value.begin(), value.end(), [](char c) {
                       return std::isdigit(static_cast<unsigned char>(c));
                   })) {
            // At most six digits get here, so the number fits an int. The date form that HTTP also
            // allows for this header is passed over.
            reply.retryAfterHeader = std::atoi(value.c_str());
        }
    }
    emscripten_fetch_free_unpacked_response_headers(pairs);
}

}  // namespace

// One call under way: what the browser reads from while it sends.
struct FetchBackend::Transfer {
    FetchBackend* owner = nullptr;  // null once the client is gone
    Request request;
    std::string url;
    // `headers` points into these strings, and the fetch is given those pointers, so both stay
    // unchanged until it ends.
    std::vector<std::string> headerText;
    std::vector<const char*> headers;  // name, value, ..., null
    Transfer* next = nullptr;
    Transfer* previous = nullptr;

    // Serves success and error alike, because an HTTP error status is still an answer to decode;
    // only status 0 means that none came.
    static void OnEnd(emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        RawReply reply;
        reply.httpStatus = fetch->status;
        reply.answered = fetch->status != 0;
        if (!reply.answered) {
            reply.failure = fetch->statusText[0] != 0
                                ? std::string("the browser says: ") + fetch->statusText
                                : std::string("no answer");
            // Without its first letter the word matches both "Timeout" and "timeout".
            reply.timedOut = std::strstr(fetch->statusText, "imeout") != nullptr;
        } else if (std::size_t(fetch->numBytes) > kLongestReply) {
            reply.answered = false;
            reply.failure = "the reply was too long";
        } else {
            reply.body.assign(fetch->data, std::size_t(fetch->numBytes));
            ReadHeaders(fetch, reply);
        }
        // Closing frees the fetch and its data, so the body and headers are copied out before
        // this.
        emscripten_fetch_close(fetch);
        if (t->owner) {
            t->owner->Finish(*t, reply);
        }
        delete t;
    }
};

FetchBackend::FetchBackend(HttpBackendSettings settings)
    : ServiceCalls(settings.titleId), settings_(std::move(settings)) {}

FetchBackend::~FetchBackend() {
    // Transfers still under way end without anyone to tell.
    for (Transfer* t = running_; t; t = t->next) {
        // OnEnd then skips Finish and only frees the transfer.
        t->owner = nullptr;
    }
}

void FetchBackend::Send(Request request) {
    auto* t = new Transfer;
    t->owner = this;
    // Must come before the request is moved away on the next line.
    t->url = CallUrl(settings_.baseUrl, request.call);
    t->request = std::move(request);
    for (const std::string& line : RequestHeaders(t->request.ticket, t->request.updateId)) {
        const std::size_t colon = line.find(": ");
        t->headerText.push_back(line.substr(0, colon));
        t->headerText.push_back(line.substr(colon + 2));
    }
    // A second loop, because `headerText` may move its strings as it grows, which would leave
    // pointers taken earlier dangling.
    for (const std::string& text : t->headerText) {
        t->headers.push_back(text.c_str());
    }
    t->headers.push_back(nullptr);
    t->next = running_;
    if (running_) {
        running_->previous = t;
    }
    running_ = t;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "POST");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Points into the transfer's own copy of the body, not a copy made for the fetch.
    attr.requestData = t->request.body.data();
    attr.requestDataSize = t->request.body.size();
    attr.requestHeaders = t->headers.data();
    attr.timeoutMSecs = static_cast<unsigned long>(settings_.totalTimeout.count());
    attr.userData = t;
    attr.onsuccess = &Transfer::OnEnd;
    attr.onerror = &Transfer::OnEnd;
    emscripten_fetch(&attr, t->url.c_str());
}

// Only unlinks the transfer; OnEnd still owns it and deletes it afterwards.
void FetchBackend::Finish(Transfer& t, const RawReply& reply) {
    if (t.previous) {
        t.previous->next = t.next;
    } else {
        running_ = t.next;
    }
    if (t.next) {
        t.next->previous = t.previous;
    }
    finished_.push_back({t.request.id, DecodeReply(t.request.call, reply)});
    WakeFrameLoop();
}

void FetchBackend::Deliver() {
    std::deque<Finished> ready;
    // Swapped out first, so a reply that finishes during the loop waits for the next Deliver and
    // cannot disturb the iteration.
    ready.swap(finished_);
    for (Finished& f : ready) {
        Hand(f.id, f.reply);
    }
}

}  // namespace zalvoria
