#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zalvoria {

// A request read by hand straight from the bytes received, when it is of the plain kind the
// game sends: "POST /Client/{CallName} HTTP/1.1", header lines of printable ASCII, a
// Content-Length within `bodyLimit` and the whole body already received. The views point into
// `bytes`.
//
// It answers only when Beast's parser would read the same request, fields and body from the
// same bytes; for anything else (another method or version, a query string, Transfer-Encoding,
// Expect, an Upgrade, a Connection header other than "close" or "keep-alive", a header read
// here given twice, folded or odd lines, a head near `headerLimit`, a body not yet whole) it
// is nullopt and Beast reads the request, with every check and refusal of its own.
struct PlainRequest {
    std::string_view method;
    std::string_view target;
    std::string_view contentType;
    std::string_view authorization;
    std::string_view reportErrorAsSuccess;
    // X-Zalvoria-Update-Id, when given.
    std::optional<std::string_view> updateId;
    std::string_view body;
    bool close = false;
    // Head and body together: where the next request starts.
    size_t size = 0;
};

std::optional<PlainRequest> ReadPlainRequest(std::string_view bytes, size_t headerLimit,
                                             size_t bodyLimit);

}  // namespace zalvoria
