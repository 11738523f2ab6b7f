#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <optional>
#include <string>

#include "server/call_router.h"
#include "server/envelope.h"
#include "server/http_limits.h"

namespace zalvoria {

// What one read gave.
struct ReadOutcome {
    // A request to answer.
    std::optional<CallRequest> request;
    // Or a request that could not be read (header lines over the limit, malformed): answered
    // with this, then the connection closes. Neither: the peer is gone or too slow.
    std::optional<ApiError> refusal;
    // The client asked for the connection to end after the answer.
    bool close = false;
    // An HTTP/1.0 client that asked to keep the connection: the answer says so.
    bool http10KeepAlive = false;
    // The body was left unread (over the limit, or malformed): the answer is the request's
    // `unreadable`, and the connection closes after it.
    bool bodyUnread = false;
};

// The reading side of one connection: its buffer, and what the request read last still points
// into. Requests are read one after another; each stays valid until the next is read or
// Consume() is called.
class RequestReader {
public:
    // `peer` is the socket's remote address; on connections from `trustedProxy` (when not
    // empty) the client's address is read from the proxy's X-Forwarded-For entry.
    RequestReader(boost::beast::tcp_stream& stream, const HttpLimits& limits, std::string peer,
                  const std::string& trustedProxy);

    boost::beast::tcp_stream& stream() { return stream_; }
    const HttpLimits& limits() const { return limits_; }

    // Drops the request read last from the buffer, once it has been answered.
    void Consume();

private:
    friend boost::asio::awaitable<ReadOutcome> ReadRequest(RequestReader& reader);
    boost::asio::awaitable<ReadOutcome> ReadWithBeast();

    boost::beast::tcp_stream& stream_;
    const HttpLimits& limits_;
    const std::string peer_;
    const bool fromProxy_;
    boost::beast::flat_buffer buffer_;
    bool first_ = true;
    // The request read straight from the buffer: its size, consumed once answered.
    size_t plainSize_ = 0;
    // Or the one Beast read, whose fields the request's views point into.
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
};

// Reads the next request. The plain requests the game sends are read straight from the
// buffer (see ReadPlainRequest); Beast reads everything else, with the time-outs and size
// limits of HttpLimits: between requests the idle time-out applies, from the first byte on the
// head's, then the body's.
boost::asio::awaitable<ReadOutcome> ReadRequest(RequestReader& reader);

}  // namespace zalvoria
