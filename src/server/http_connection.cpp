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

#include "server/plain_request.h"
#include "server/static_files.h"

namespace zalvoria {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
// How much is read from the socket at a time, beyond the header limit the buffer holds.
constexpr size_t kReadChunk = 16 * 1024;
// After an answer given before its request's body was read, the rest of that body is read and
// dropped for at most this long (and this much), so the client sees the answer rather than a
// reset connection.
constexpr auto kLingerTime = std::chrono::seconds(2);
constexpr size_t kLingerBytes = 256 * 1024;

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return beast::iequals(a, b);
}

// The last entry of an X-Forwarded-For list: the one the proxy itself added.
std::string LastForwardedAddress(std::string_view header) {
    std::string_view last = header.substr(header.rfind(',') + 1);
    size_t first = last.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    last = last.substr(first);
    return std::string(last.substr(0, last.find_last_not_of(" \t") + 1));
}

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

// Errors of a request that could not be read, as opposed to a connection that went away.
bool IsMalformed(const beast::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// Beast's reads and Asio's writes finish by posting to the event loop even when they had
// nothing to wait for; under load, each such turn waits behind every other connection's work.
// A request that arrived whole is parsed straight from the buffer, and an answer the socket
// takes at once is sent without a turn; only what must wait for the peer goes asynchronous.

// Parses what the buffer already holds (the body too when `eager`). An empty result with the
// parser not done means the rest must be read.
beast::error_code ParseBuffered(http::request_parser<http::string_body>& parser,
                                beast::flat_buffer& buffer, bool eager) {
    beast::error_code error;
    if (buffer.size() == 0) {
        return error;
    }
    parser.eager(eager);
    buffer.consume(parser.put(buffer.data(), error));
    if (error == http::error::need_more) {
        error = {};
    }
    return error;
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
            "X-PlayFabSDK, X-ReportErrorAsSuccess, X-SecretKey"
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
    auto entry = std::make_shared<ConnectionRegistry::Entry>();
    entry->executor = stream.get_executor();
    entry->closeIfIdle = [&] {
        if (!busy) {
            stream.close();
        }
    };
    context.registry->Add(entry);
    struct Unregister {
        ConnectionRegistry* registry;
        std::shared_ptr<ConnectionRegistry::Entry> entry;
        ~Unregister() {
            entry->closeIfIdle = nullptr;
            registry->Remove(entry);
        }
    } unregister{context.registry, entry};

    beast::flat_buffer buffer(limits.headerBytes + kReadChunk);
    const bool fromProxy = !context.trustedProxy.empty() && peer == context.trustedProxy;
    bool first = true;
    while (!context.registry->stopping) {
        // Between requests the idle time-out applies; from the first byte on, the head's.
        if (buffer.size() == 0) {
            stream.expires_after(first ? limits.headTimeout : limits.idleTimeout);
            auto [error, read] = co_await stream.async_read_some(
                buffer.prepare(std::min(kReadChunk, buffer.max_size())), kAwait);
            if (error) {
                break;
            }
            buffer.commit(read);
        }
        first = false;

        CallRequest request;
        bool close = false;
        bool http10KeepAlive = false;
        bool bodyUnread = false;
        // The plain requests the game sends are read straight from the buffer (see
        // ReadPlainRequest); Beast reads everything else. Consumed once answered, as the
        // request's views point into the buffer.
        size_t plainSize = 0;
        std::optional<PlainRequest> plain;
        if (!fromProxy) {
            plain = ReadPlainRequest(
                std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()),
                limits.headerBytes, limits.bodyBytes);
        }
        // Lives until the request is answered: the request's views may point into it.
        std::optional<http::request_parser<http::string_body>> beastParser;
        if (plain) {
            request.method = plain->method;
            request.target = plain->target;
            request.contentType = plain->contentType;
            request.authorization = plain->authorization;
            request.reportErrorAsSuccess = plain->reportErrorAsSuccess;
            request.body = plain->body;
            request.clientAddress = peer;
            close = plain->close;
            plainSize = plain->size;
        } else {
            http::request_parser<http::string_body>& parser = beastParser.emplace();
            parser.header_limit(static_cast<std::uint32_t>(limits.headerBytes));
            parser.body_limit(boost::none);
            beast::error_code headError = ParseBuffered(parser, buffer, false);
            if (!headError && !parser.is_header_done()) {
                stream.expires_after(limits.headTimeout);
                auto [error, headBytes] =
                    co_await http::async_read_header(stream, buffer, parser, kAwait);
                (void)headBytes;
                headError = error;
            }
            if (headError) {
                std::optional<ApiError> refusal;
                if (headError == http::error::header_limit ||
                    headError == http::error::buffer_overflow) {
                    refusal = InvalidRequest("The request's header lines are larger than " +
                                             std::to_string(limits.headerBytes) + " bytes");
                    refusal->httpStatus = 431;
                } else if (IsMalformed(headError)) {
                    refusal = InvalidRequest("The request could not be read");
                }
                if (refusal) {
                    CallAnswer answer = context.router->Refusal(*refusal);
                    bool written = co_await Write(stream, limits, answer, true, false);
                    if (written) {
                        co_await LingerAndClose(stream);
                    }
                }
                break;
            }

            auto& message = parser.get();
            request.method =
                std::string_view(message.method_string().data(), message.method_string().size());
            request.target = std::string_view(message.target().data(), message.target().size());
            auto field = [&message](http::field name) {
                beast::string_view value = message[name];
                return std::string_view(value.data(), value.size());
            };
            request.contentType = field(http::field::content_type);
            request.acceptEncoding = field(http::field::accept_encoding);
            request.ifNoneMatch = field(http::field::if_none_match);
            request.ifModifiedSince = field(http::field::if_modified_since);
            beast::string_view authorization = message["X-Authorization"];
            request.authorization = std::string_view(authorization.data(), authorization.size());
            beast::string_view reportAsSuccess = message["X-ReportErrorAsSuccess"];
            request.reportErrorAsSuccess =
                std::string_view(reportAsSuccess.data(), reportAsSuccess.size());
            request.clientAddress = peer;
            if (fromProxy) {
                beast::string_view list = message["X-Forwarded-For"];
                std::string forwarded =
                    LastForwardedAddress(std::string_view(list.data(), list.size()));
                if (!forwarded.empty()) {
                    request.clientAddress = std::move(forwarded);
                }
            }
            close = !message.keep_alive();
            http10KeepAlive = message.version() == 10 && !close;

            boost::optional<std::uint64_t> declared = parser.content_length();
            if (declared && *declared > limits.bodyBytes) {
                request.unreadable = BodyTooLarge(limits.bodyBytes);
                bodyUnread = true;
            } else if (!parser.is_done()) {
                if (EqualsIgnoringCase(field(http::field::expect), "100-continue")) {
                    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
                    stream.expires_after(limits.writeTimeout);
                    auto [error, written] = co_await asio::async_write(
                        stream, asio::buffer(kContinue.data(), kContinue.size()), kAwait);
                    (void)written;
                    if (error) {
                        break;
                    }
                }
                parser.body_limit(limits.bodyBytes);
                beast::error_code bodyError = ParseBuffered(parser, buffer, true);
                if (!bodyError && !parser.is_done()) {
                    stream.expires_after(limits.bodyTimeout);
                    auto [error, bodyBytes] =
                        co_await http::async_read(stream, buffer, parser, kAwait);
                    (void)bodyBytes;
                    bodyError = error;
                }
                if (bodyError == http::error::body_limit) {
                    request.unreadable = BodyTooLarge(limits.bodyBytes);
                    bodyUnread = true;
                } else if (IsMalformed(bodyError)) {
                    request.unreadable = InvalidRequest("The request body could not be read");
                    bodyUnread = true;
                } else if (bodyError) {
                    // Cut off or too slow: there is no one left to answer.
                    break;
                }
            }
            if (!bodyUnread) {
                request.body = message.body();
            }
        }

        busy = true;
        // (No co_await inside a conditional expression: GCC 12 mishandles its temporaries.)
        CallAnswer answer;
        if (context.files != nullptr && context.files->Claims(request)) {
            answer = context.files->Answer(request);
        } else if (context.callPool != nullptr) {
            answer = co_await RouteOnPool(*context.callPool,
                                          [&] { return context.router->Handle(request); });
        } else {
            answer = context.router->Handle(request);
        }
        size_t sentEarly = 0;
        bool allSentEarly = false;
        if (answer.commit) {
            // A kept connection's answer goes out from the flushing thread (see EarlyAnswer).
            std::shared_ptr<EarlyAnswer> early;
            if (!close && !bodyUnread) {
                early = std::make_shared<EarlyAnswer>(
                    stream.socket().native_handle(),
                    AnswerHead(answer, false, http10KeepAlive) + answer.body);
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
                sentEarly = early->Take();
                allSentEarly = sentEarly == early->size();
            }
        }
        busy = false;
        bool stopping = context.registry->stopping;
        // An answer that went out in part or whole keeps the head it was sent with.
        close = close || bodyUnread || (stopping && sentEarly == 0);
        bool written = allSentEarly;
        if (!written) {
            written = co_await Write(stream, limits, answer, close, http10KeepAlive, sentEarly);
        }
        if (!written) {
            break;
        }
        buffer.consume(plainSize);
        if (bodyUnread) {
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
