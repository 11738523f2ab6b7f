#pragma once

#include <chrono>
#include <cstddef>

namespace zalvoria {

// What one connection may cost the server. Times run from the start of each part.
struct HttpLimits {
    // The request line and all header lines of one request together.
    size_t headerBytes = 8 * 1024;
    // One request's body, checked against a declared Content-Length before any of it is read.
    size_t bodyBytes = 64 * 1024;
    // From a request's first byte to the end of its header lines.
    std::chrono::milliseconds headTimeout{10'000};
    // Reading one request's body.
    std::chrono::milliseconds bodyTimeout{10'000};
    // A kept-alive connection waiting for its next request.
    std::chrono::milliseconds idleTimeout{30'000};
    // Writing one answer.
    std::chrono::milliseconds writeTimeout{10'000};
    // Connections open at once, overall and from one address; 0 lifts a cap.
    size_t maxConnections = 4096;
    size_t maxConnectionsPerAddress = 64;
};

}  // namespace zalvoria
