#include "server/http_connection.h"

#include <sys/socket.h>
#include <sys/uio.h>
#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <charconv>
#include <mutex>
#include <optional>

#include "server/class_calls.h"
#include "server/request_reader.h"
#include "server/static_files.h"

namespace zalvoria {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
// After an answer given before its request's body was read, the rest of that body is read and
// dropped for at most this long (and this much), so the client sees the answer rather than a
// reset connection.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = 256 * 1024;

// Sends what the socket takes without waiting, past the first `skip` bytes of `parts`; 0 also
// when it takes nothing or failed (the asynchronous write that follows then meets the failure).
size_t SendNow(int socket, const std::array<asio::const_buffer, 2>& parts, size_t skip) {
    std::array<iovec, 2> pieces{};
    size_t count = 0;
    for (const asio::const_buffer& part : parts) {
        size_t dropped = std::min(skip, part.size());
        skip -= dropped;
        if (part.size() > dropped) {
            pieces[count].iov_base =
                const_cast<char*>(static_cast<const char*>(part.data()) + dropped);
            pieces[count].iov_len = part.size() - dropped;
            ++count;
        }
    }
    if (count == 0) {
        return 0;
    }
    msghdr message{};
    message.msg_iov = pieces.data();
    message.msg_iovlen = count;
    ssize_t sent = ::sendmsg(socket, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
    return sent < 0 ? 0 : static_cast<size_t>(sent);
}

// An answer the flushing thread sends the moment its writes are durable, ahead of the
// connection's own loop, which under load gets round to it only after other connections' work;
// the loop then sends whatever the socket did not take. Meanwhile the loop leaves the socket
// alone, and the socket is written only until the connection takes the answer back.
class EarlyAnswer {
public:
    EarlyAnswer(int socket, std::string bytes) : socket_(socket), bytes_(std::move(bytes)) {}

    void Send() {
        std::lock_guard lock(mutex_);
        if (socket_ >= 0) {
            sent_ = SendNow(socket_, {asio::buffer(bytes_), asio::const_buffer()}, 0);
        }
    }
    size_t size() const { return bytes_.size(); }
    // How much of the answer went out; nothing more will.
    size_t Take() {
        std::lock_guard lock(mutex_);
        socket_ = -1;
        return sent_;
    }

private:
    std::mutex mutex_;
    int socket_;
    const std::string bytes_;
    size_t sent_ = 0;
};

// Flushes what this loop's connections queued for the disk, once per turn of the loop: after
// the requests the turn read are handled, so one flush covers them all. The loop's own thread
// flushes, and meanwhile serves nothing else, as the commit takes a few microseconds and the
// flush to disk no CPU; no other thread is handed the work or woken for it.
void FlushThisTurn(const std::shared_ptr<CommitWait>& wait, const asio::any_io_executor& loop) {
    // One thread runs each loop.
    thread_local bool posted = false;
    if (posted) {
        return;
    }
    posted = true;
    asio::post(loop, [wait] {
        posted = false;
        wait->Flush();
    });
}

// Waits for a group of writes to be committed, without holding a thread; sends `early` (when
// given) as soon as they are.
asio::awaitable<bool> Committed(std::shared_ptr<CommitWait> wait,
                                std::shared_ptr<EarlyAnswer> early) {
    return asio::async_initiate<decltype(asio::use_awaitable), void(bool)>(
        [wait, early](auto handler) {
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            auto executor = asio::get_associated_executor(*shared);
            wait->Then([shared, early](bool committed) {
                if (committed && early) {
                    early->Send();
                }
                auto executor = asio::get_associated_executor(*shared);
                asio::post(executor, [shared, committed] { std::move (*shared)(committed); });
            });
            FlushThisTurn(wait, executor);
        },
        asio::use_awaitable);
}

// Waits for a store's later answer, on the loop that made the call (and on which the store
// gives it).
asio::awaitable<void> Given(std::shared_ptr<LaterAnswer> later) {
    return asio::async_initiate<decltype(asio::use_awaitable), void()>(
        [later](auto handler) {
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            later->Then([shared] {
                auto executor = asio::get_associated_executor(*shared);
                asio::post(executor, [shared] { std::move (*shared)(); });
            });
        },
        asio::use_awaitable);
}

// Runs `route` on `pool` and resumes on the connection's own executor with its answer.
asio::awaitable<CallAnswer> RouteOnPool(asio::thread_pool& pool,
                                        std::function<CallAnswer()> route) {
    return asio::async_initiate<decltype(asio::use_awaitable), void(CallAnswer)>(
        [&pool, route = std::move(route)](auto handler) mutable {
            auto shared = std::make_shared<decltype(handler)>(std::move(handler));
            asio::post(pool, [shared, route = std::move(route)] {
                auto answer = std::make_shared<CallAnswer>(route());
                auto executor = asio::get_associated_executor(*shared);
                asio::post(executor, [shared, answer] { std::move (*shared)(std::move(*answer)); });
            });
        },
        asio::use_awaitable);
}

void AppendNumber(std::string& out, long long number) {
    std::array<char, 24> digits{};
    auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), number);
    (void)error;
    out.append(digits.data(), end);
}

// Writes `answer` and whether the connection is kept, past the `alreadySent` bytes of it that
// went out early; false when it could not be written.
asio::awaitable<bool> Write(beast::tcp_stream& stream, const HttpLimits& limits,
                            const CallAnswer& answer, bool close, bool http10KeepAlive,
                            size_t alreadySent = 0) {
    std::string head = AnswerHead(answer, close, http10KeepAlive);
    std::array<asio::const_buffer, 2> parts = {asio::buffer(head), asio::buffer(answer.body)};
    size_t sent = alreadySent + SendNow(stream.socket().native_handle(), parts, alreadySent);
    if (sent == head.size() + answer.body.size()) {
        co_return true;
    }
    beast::buffers_suffix<std::array<asio::const_buffer, 2>> rest(parts);
    rest.consume(sent);
    stream.expires_after(limits.writeTimeout + SendingAllowance(answer.body.size()));
    auto [error, written] = co_await asio::async_write(stream, rest, kAwait);
    (void)written;
    co_return !error;
}

// Closes after an answer that left the rest of the request unread (see kLingerTime).
asio::awaitable<void> LingerAndClose(beast::tcp_stream& stream) {
    beast::error_code ignored;
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    stream.expires_after(kLingerTime);
    std::array<char, 4096> scratch{};
    size_t dropped = 0;
    while (dropped < kLingerBytes) {
        auto [error, read] = co_await stream.async_read_some(asio::buffer(scratch), kAwait);
        if (error) {
            break;
        }
        dropped += read;
    }
    stream.close();
}

// Keeps the connection in the registry while it lives, so a stop can close it while it waits
// for a request (`busy` false).
class Registration {
public:
    Registration(ConnectionRegistry& registry, beast::tcp_stream& stream, const bool& busy)
        : registry_(registry), entry_(std::make_shared<ConnectionRegistry::Entry>()) {
        entry_->executor = stream.get_executor();
        entry_->closeIfIdle = [&stream, &busy] {
            if (!busy) {
                stream.close();
            }
        };
        registry_.Add(entry_);
    }
    ~Registration() {
        entry_->closeIfIdle = nullptr;
        registry_.Remove(entry_);
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

private:
    ConnectionRegistry& registry_;
    std::shared_ptr<ConnectionRegistry::Entry> entry_;
};

// An answer once its writes are durable, with how much of it went out early.
struct Answered {
    CallAnswer answer;
    size_t sentEarly = 0;
    bool allSentEarly = false;
};

// Handles `read`'s request (on the call pool when calls wait on the network) and waits for the
// writes it made to be durable. A kept connection's answer goes out from the flushing thread
// (see EarlyAnswer).
asio::awaitable<Answered> Answer(ConnectionContext& context, beast::tcp_stream& stream,
                                 const ReadOutcome& read) {
    const CallRequest& request = *read.request;
    Answered answered;
    // (No co_await inside a conditional expression: GCC 12 mishandles its temporaries.)
    if (context.files != nullptr && context.files->Claims(request)) {
        answered.answer = context.files->Answer(request);
    } else if (context.callPool != nullptr) {
        answered.answer = co_await RouteOnPool(*context.callPool,
                                               [&] { return context.router->Handle(request); });
    } else if (context.classPool != nullptr && ClassCalls::Claims(request.target)) {
        answered.answer = co_await RouteOnPool(*context.classPool,
                                               [&] { return context.router->Handle(request); });
    } else {
        answered.answer = context.router->Handle(request);
    }
    if (answered.answer.later) {
        co_await Given(answered.answer.later);
        context.router->Settle(answered.answer);
    }
    CallAnswer& answer = answered.answer;
    if (!answer.commit) {
        co_return answered;
    }
    std::shared_ptr<EarlyAnswer> early;
    if (!read.close && !read.bodyUnread) {
        early = std::make_shared<EarlyAnswer>(
            stream.socket().native_handle(),
            AnswerHead(answer, false, read.http10KeepAlive) + answer.body);
    }
    // Taken back before the socket can close, also when the serving stops meanwhile.
    struct TakeBack {
        std::shared_ptr<EarlyAnswer> early;
        ~TakeBack() {
            if (early) {
                early->Take();
            }
        }
    } takeBack{early};
    bool committed = co_await Committed(answer.commit, early);
    if (!committed) {
        context.router->CommitFailed(answer);
    } else if (early) {
        answered.sentEarly = early->Take();
        answered.allSentEarly = answered.sentEarly == early->size();
    }
    co_return answered;
}

}  // namespace

void ConnectionRegistry::Add(const std::shared_ptr<Entry>& entry) {
    std::lock_guard lock(mutex_);
    entries_.insert(entry);
}

void ConnectionRegistry::Remove(const std::shared_ptr<Entry>& entry) {
    std::lock_guard lock(mutex_);
    entries_.erase(entry);
}

void ConnectionRegistry::CloseAll() {
    stopping = true;
    std::lock_guard lock(mutex_);
    for (const std::shared_ptr<Entry>& entry : entries_) {
        asio::post(entry->executor, [entry] {
            if (entry->closeIfIdle) {
                entry->closeIfIdle();
            }
        });
    }
}

std::string AnswerHead(const CallAnswer& answer, bool close, bool http10KeepAlive) {
    int status = answer.reportErrorAsSuccess ? 200 : answer.httpStatus;
    std::string head;
    head.reserve(320);
    head.append("HTTP/1.1 ");
    AppendNumber(head, status);
    head.push_back(' ');
    beast::string_view reason = http::obsolete_reason(http::int_to_status(status));
    head.append(reason.data(), reason.size());
    if (!answer.headerLines.empty()) {
        head.append("\r\n");
        head.append(answer.headerLines);
        head.append(close             ? "Connection: close\r\n\r\n"
                    : http10KeepAlive ? "Connection: keep-alive\r\n\r\n"
                                      : "\r\n");
        return head;
    }
    head.append("\r\nX-RequestId: ");
    head.append(answer.requestId);
    // Browsers (the game's web build, the hosted service's JavaScript SDK) may call from
    // another origin. Tickets travel in a header, never in cookies, so any origin may ask.
    head.append(
        "\r\nAccess-Control-Allow-Origin: *"
        "\r\nAccess-Control-Expose-Headers: X-RequestId, Retry-After");
    if (answer.preflight) {
        head.append(
            "\r\nAccess-Control-Allow-Methods: POST, OPTIONS"
            "\r\nAccess-Control-Allow-Headers: Content-Type, X-Authorization, X-EntityToken, "
            "X-PlayFabSDK, X-ReportErrorAsSuccess, X-SecretKey, "
            "X-Zalvoria-Update-Id"
            "\r\nAccess-Control-Max-Age: 86400");
    } else {
        head.append("\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: ");
        AppendNumber(head, static_cast<long long>(answer.body.size()));
    }
    if (answer.retryAfterSeconds > 0) {
        head.append("\r\nRetry-After: ");
        AppendNumber(head, answer.retryAfterSeconds);
    }
    if (close) {
        head.append("\r\nConnection: close");
    } else if (http10KeepAlive) {
        head.append("\r\nConnection: keep-alive");
    }
    head.append("\r\n\r\n");
    return head;
}

asio::awaitable<void> ServeConnection(ConnectionContext& context, asio::ip::tcp::socket socket,
                                      std::string peer, std::function<void()> countOut) {
    const HttpLimits& limits = context.limits;
    beast::tcp_stream stream(std::move(socket));
    bool busy = false;
    Registration registration(*context.registry, stream, busy);
    RequestReader reader(stream, limits, std::move(peer), context.trustedProxy);
    while (!context.registry->stopping) {
        ReadOutcome read = co_await ReadRequest(reader);
        if (!read.request) {
            if (read.refusal) {
                CallAnswer refusal = context.router->Refusal(*read.refusal);
                bool written = co_await Write(stream, limits, refusal, true, false);
                if (written) {
                    co_await LingerAndClose(stream);
                }
            }
            break;
        }

        // A port that speaks https makes every request on it a secure one.
        read.request->secure = read.request->secure || context.secure;
        busy = true;
        Answered answered = co_await Answer(context, stream, read);
        busy = false;

        bool stopping = context.registry->stopping;
        // An answer that went out in part or whole keeps the head it was sent with.
        bool close = read.close || read.bodyUnread || (stopping && answered.sentEarly == 0);
        bool written = answered.allSentEarly;
        if (!written) {
            written = co_await Write(stream, limits, answered.answer, close, read.http10KeepAlive,
                                     answered.sentEarly);
        }
        if (!written) {
            break;
        }
        reader.Consume();
        if (read.bodyUnread) {
            co_await LingerAndClose(stream);
            break;
        }
        if (close || stopping) {
            break;
        }
    }
    countOut();
    beast::error_code ignored;
    stream.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    stream.close();
}

}  // namespace zalvoria
