/*
 * Turns the bytes of one connection into CallRequests, one at a time. ReadRequest waits for bytes
 * when the buffer is empty, tries ReadPlainRequest on them, and hands whatever that declines to
 * ReadWithBeast, which reads head and body in separate steps. The results may point into the
 * reader's buffer or parser, so an answer must be finished before Consume() or the next read.
 * After a plain read Consume() has to run first, or the same bytes would be parsed again. An
 * outcome with neither request nor refusal means that there is nobody to answer.
 */
#include "server/request_reader.h"

#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <string_view>

#include "server/plain_request.h"
#include "server/update_ids.h"

namespace zalvoria {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Errors come back as the first element of a tuple instead of being thrown, so a closed or
// timed-out connection is an ordinary branch below.
constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
// How much is read from the socket at a time, beyond the header limit the buffer holds.
constexpr size_t kReadChunk = 16 * 1024;

// The last entry of an X-Forwarded-For list: the one the proxy itself added.
std::string LastForwardedAddress(std::string_view header) {
    // Without a comma rfind gives npos, and npos + 1 wraps to 0, so the whole header is the entry.
    // "a, b " gives " b " here and "b" after trimming.
    std::string_view last = header.substr(header.rfind(',') + 1);
    size_t first = last.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    last = last.substr(first);
    return std::string(last.substr(0, last.find_last_not_of(" \t") + 1));
}

// Shares the bytes without copying them, so the result lives only as long as the parser's message.
std::string_view View(beast::string_view text) {
    return {text.data(), text.size()};
}

// Errors of a request that could not be read, as opposed to a connection that went away.
bool IsMalformed(const beast::error_code& error) {
    // Compares categories, so bad_method merely stands for every HTTP parsing error. The limit
    // errors are in that category too, which is why callers test for them before asking here.
    return error.category() == http::make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

// Beast's reads finish by posting to the event loop even when they had nothing to wait for;
// under load, each such turn waits behind every other connection's work. A request that
// arrived whole is parsed straight from the buffer; only what must wait for the peer goes
// asynchronous.
//
// Parses what the buffer already holds (the body too when `eager`). An empty result with the
// parser not done means the rest must be read.
beast::error_code ParseBuffered(http::request_parser<http::string_body>& parser,
                                beast::flat_buffer& buffer, bool eager) {
    beast::error_code error;
    if (buffer.size() == 0) {
        return error;
    }
    // Without eager the parser stops at the end of the head; with it, the same put() goes on into
    // the body.
    parser.eager(eager);
    // Only the bytes the parser used are dropped; the start of a following request stays in the
    // buffer.
    buffer.consume(parser.put(buffer.data(), error));
    // Running out of bytes is no failure here: callers see it from is_header_done() or is_done()
    // and read on.
    if (error == http::error::need_more) {
        error = {};
    }
    return error;
}

// The refusal of a head that could not be read; none when the peer is only gone.
std::optional<ApiError> HeadRefusal(const beast::error_code& error, size_t headerBytes) {
    // Must come before IsMalformed, which would also match these two and give the general refusal
    // instead of a 431.
    if (error == http::error::header_limit || error == http::error::buffer_overflow) {
        ApiError refusal = InvalidRequest("The request's header lines are larger than " +
                                          std::to_string(headerBytes) + " bytes");
        refusal.httpStatus = 431;
        return refusal;
    }
    if (IsMalformed(error)) {
        return InvalidRequest("The request could not be read");
    }
    return std::nullopt;
}

}  // namespace

// fromProxy_ compares peer_, not the moved-from parameter, and so relies on peer_ being declared
// before it. The buffer's size is capped at the header limit plus one chunk.
RequestReader::RequestReader(beast::tcp_stream& stream, const HttpLimits& limits, std::string peer,
                             const std::string& trustedProxy)
    : stream_(stream),
      limits_(limits),
      peer_(std::move(peer)),
      fromProxy_(!trustedProxy.empty() && peer_ == trustedProxy),
      buffer_(limits.headerBytes + kReadChunk) {}

// After a Beast read plainSize_ is 0 and this drops nothing, since the parser has already consumed
// its own bytes. Setting it to 0 makes a second call harmless.
void RequestReader::Consume() {
    buffer_.consume(plainSize_);
    plainSize_ = 0;
}

asio::awaitable<ReadOutcome> ReadRequest(RequestReader& reader) {
    reader.parser_.reset();
    beast::flat_buffer& buffer = reader.buffer_;
    // Bytes left over from the previous read are parsed at once, with no wait on the socket.
    if (buffer.size() == 0) {
        reader.stream_.expires_after(reader.first_ ? reader.limits_.headTimeout
                                                   : reader.limits_.idleTimeout);
        auto [error, read] = co_await reader.stream_.async_read_some(
            buffer.prepare(std::min(kReadChunk, buffer.max_size())), kAwait);
        if (error) {
            co_return ReadOutcome{};
        }
        buffer.commit(read);
    }
    reader.first_ = false;
    std::optional<PlainRequest> plain;
    // The plain path reports the socket's peer as the client, which behind the proxy would be the
    // proxy itself. Those connections go to Beast, where X-Forwarded-For is read.
    if (!reader.fromProxy_) {
        plain = ReadPlainRequest(
            std::string_view(static_cast<const char*>(buffer.data().data()), buffer.size()),
            reader.limits_.headerBytes, reader.limits_.bodyBytes);
    }
    if (!plain) {
        co_return co_await reader.ReadWithBeast();
    }
    ReadOutcome outcome;
    CallRequest& request = outcome.request.emplace();
    request.method = plain->method;
    request.target = plain->target;
    request.contentType = plain->contentType;
    request.authorization = plain->authorization;
    request.reportErrorAsSuccess = plain->reportErrorAsSuccess;
    request.updateId = plain->updateId;
    request.body = plain->body;
    request.clientAddress = reader.peer_;
    outcome.close = plain->close;
    // The bytes stay in the buffer until Consume(), because the request's fields may still point
    // at them.
    reader.plainSize_ = plain->size;
    co_return outcome;
}

asio::awaitable<ReadOutcome> RequestReader::ReadWithBeast() {
    ReadOutcome outcome;
    http::request_parser<http::string_body>& parser = parser_.emplace();
    parser.header_limit(static_cast<std::uint32_t>(limits_.headerBytes));
    // Lifted while the head is read, so that a body declared too large does not fail the head: the
    // request is still filled in and carries the BodyTooLarge error. The limit is put back before
    // the body is read.
    parser.body_limit(boost::none);
    beast::error_code headError = ParseBuffered(parser, buffer_, false);
    if (!headError && !parser.is_header_done()) {
        stream_.expires_after(limits_.headTimeout);
        auto [error, headBytes] =
            co_await http::async_read_header(stream_, buffer_, parser, kAwait);
        (void)headBytes;
        headError = error;
    }
    if (headError) {
        outcome.refusal = HeadRefusal(headError, limits_.headerBytes);
        co_return outcome;
    }

    auto& message = parser.get();
    CallRequest& request = outcome.request.emplace();
    request.method = View(message.method_string());
    request.target = View(message.target());
    request.contentType = View(message[http::field::content_type]);
    request.acceptEncoding = View(message[http::field::accept_encoding]);
    request.ifNoneMatch = View(message[http::field::if_none_match]);
    request.ifModifiedSince = View(message[http::field::if_modified_since]);
    request.authorization = View(message["X-Authorization"]);
    request.reportErrorAsSuccess = View(message["X-ReportErrorAsSuccess"]);
    // A repeated header keeps its first value and is flagged, leaving the decision to whoever
    // handles the call.
    if (auto ids =
            message.equal_range(beast::string_view(kUpdateIdHeader.data(), kUpdateIdHeader.size()));
        ids.first != ids.second) {
        request.updateId = View(ids.first->value());
        request.updateIdRepeated = std::next(ids.first) != ids.second;
    }
    request.clientAddress = peer_;
    if (fromProxy_) {
        std::string forwarded = LastForwardedAddress(View(message["X-Forwarded-For"]));
        if (!forwarded.empty()) {
            request.clientAddress = std::move(forwarded);
        }
    }
    outcome.close = !message.keep_alive();
    outcome.http10KeepAlive = message.version() == 10 && !outcome.close;

    boost::optional<std::uint64_t> declared = parser.content_length();
    // A declared length over the limit is turned down before any "100 Continue" invites the client
    // to send the body.
    if (declared && *declared > limits_.bodyBytes) {
        request.unreadable = BodyTooLarge(limits_.bodyBytes);
        outcome.bodyUnread = true;
        co_return outcome;
    }
    if (!parser.is_done()) {
        if (beast::iequals(message[http::field::expect], "100-continue")) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            stream_.expires_after(limits_.writeTimeout);
            auto [error, written] = co_await asio::async_write(
                stream_, asio::buffer(kContinue.data(), kContinue.size()), kAwait);
            (void)written;
            if (error) {
                co_return ReadOutcome{};
            }
        }
        // Catches bodies that declared no length, such as chunked ones, once they grow past the
        // limit.
        parser.body_limit(limits_.bodyBytes);
        beast::error_code bodyError = ParseBuffered(parser, buffer_, true);
        if (!bodyError && !parser.is_done()) {
            stream_.expires_after(limits_.bodyTimeout);
            auto [error, bodyBytes] = co_await http::async_read(stream_, buffer_, parser, kAwait);
            (void)bodyBytes;
            bodyError = error;
        }
        // Tested before IsMalformed, which would otherwise report an oversized body as an
        // unreadable one.
        if (bodyError == http::error::body_limit) {
            request.unreadable = BodyTooLarge(limits_.bodyBytes);
            outcome.bodyUnread = true;
            co_return outcome;
        }
        if (IsMalformed(bodyError)) {
            request.unreadable = InvalidRequest("The request body could not be read");
            outcome.bodyUnread = true;
            co_return outcome;
        }
        if (bodyError) {
            // Cut off or too slow: there is no one left to answer.
            co_return ReadOutcome{};
        }
    }
    request.body = message.body();
    co_return outcome;
}

}  // namespace zalvoria
