#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <string>

namespace zalvoria {

struct ConnectionContext;

// Where the server's https comes from: a certificate chain and its private key, PEM files.
struct TlsFiles {
    std::string certificate;
    std::string key;
};

// The server's https: each accepted connection's TLS (1.2 and later, on the OpenSSL the server
// links) in front of the plain connection, which serves it as it serves any other.
//
// After the handshake, the decrypted bytes go to and from a plain connection over a local
// socket pair; the plain side keeps all its limits, time-outs and ways (early answers, the
// stop), and the TLS side ends when it does. The TLS side bounds the handshake by the head's
// time-out and each write to the client by the write time-out.
class TlsFront {
public:
    // Loads both files; throws std::runtime_error saying which could not be used and why.
    explicit TlsFront(const TlsFiles& files);
    ~TlsFront();

    // Serves one accepted connection until its TLS is set up (or failed); the rest runs on
    // the socket's executor and ends with the plain connection. `countOut` runs once, as the
    // connection ends, as for a plain one.
    boost::asio::awaitable<void> Serve(ConnectionContext& context,
                                       boost::asio::ip::tcp::socket socket, std::string peer,
                                       std::function<void()> countOut);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether anyone but the file's owner may read it (a private key should not be).
bool ReadableByOthers(const std::string& path);

}  // namespace zalvoria
