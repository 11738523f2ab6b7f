#include "server/tls_front.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/local/stream_protocol.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/asio/write.hpp>
#include <stdexcept>

#include "server/http_connection.h"

namespace zalvoria {
namespace {

namespace asio = boost::asio;
namespace ssl = asio::ssl;
using asio::ip::tcp;
using Local = asio::local::stream_protocol;

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
constexpr size_t kChunk = 16 * 1024;
// Once the plain side has ended, what the client still sends is read and dropped for at most
// this long, so it sees the last answer rather than a reset connection.
constexpr auto kLinger = std::chrono::seconds(2);

// One connection's TLS and its end of the socket pair, on one event loop.
class Relay : public std::enable_shared_from_this<Relay> {
public:
    Relay(tcp::socket socket, ssl::context& context)
        : tls(std::move(socket), context),
          near(tls.get_executor()),
          deadline_(tls.get_executor()) {}

    ssl::stream<tcp::socket> tls;
    Local::socket near;
    bool fromClientDone = false;
    bool toClientDone = false;

    // Closes everything once `after` has passed, unless armed again or disarmed first.
    void Arm(std::chrono::steady_clock::duration after) {
        uint64_t armed = ++generation_;
        deadline_.expires_after(after);
        deadline_.async_wait([self = shared_from_this(), armed](boost::system::error_code error) {
            if (!error && armed == self->generation_) {
                self->Close();
            }
        });
    }
    void Disarm() {
        ++generation_;
        deadline_.cancel();
    }
    // Ends both sides; what either has pending fails.
    void Close() {
        if (closed_) {
            return;
        }
        closed_ = true;
        boost::system::error_code ignored;
        tls.lowest_layer().close(ignored);
        near.close(ignored);
        Disarm();
    }

private:
    asio::steady_timer deadline_;
    uint64_t generation_ = 0;
    bool closed_ = false;
};

// The client's bytes, decrypted, to the plain connection; its end is passed on as the end of
// the plain connection's input.
asio::awaitable<void> FromClient(std::shared_ptr<Relay> relay) {
    std::array<char, kChunk> bytes{};
    while (true) {
        auto [error, read] = co_await relay->tls.async_read_some(asio::buffer(bytes), kAwait);
        if (error) {
            break;
        }
        auto [failed, written] =
            co_await asio::async_write(relay->near, asio::buffer(bytes.data(), read), kAwait);
        (void)written;
        if (failed) {
            break;
        }
    }
    relay->fromClientDone = true;
    boost::system::error_code ignored;
    relay->near.shutdown(Local::socket::shutdown_send, ignored);
    if (relay->toClientDone) {
        relay->Close();
    }
}

// The plain connection's answers, encrypted, to the client, each write within `writeTimeout`;
// when the plain connection has ended, so does the TLS connection.
asio::awaitable<void> ToClient(std::shared_ptr<Relay> relay,
                               std::chrono::milliseconds writeTimeout) {
    std::array<char, kChunk> bytes{};
    while (true) {
        auto [error, read] = co_await relay->near.async_read_some(asio::buffer(bytes), kAwait);
        if (error) {
            break;
        }
        relay->Arm(writeTimeout);
        auto [failed, written] =
            co_await asio::async_write(relay->tls, asio::buffer(bytes.data(), read), kAwait);
        (void)written;
        relay->Disarm();
        if (failed) {
            relay->Close();
            co_return;
        }
    }
    relay->toClientDone = true;
    if (relay->fromClientDone) {
        relay->Close();
        co_return;
    }
    boost::system::error_code ignored;
    relay->tls.lowest_layer().shutdown(tcp::socket::shutdown_send, ignored);
    relay->Arm(kLinger);
}

}  // namespace

struct TlsFront::Impl {
    ssl::context context{ssl::context::tls_server};
};

TlsFront::TlsFront(const TlsFiles& files) : impl_(std::make_unique<Impl>()) {
    ssl::context& context = impl_->context;
    context.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                        ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                        ssl::context::no_compression | ssl::context::single_dh_use);
    SSL_CTX_set_min_proto_version(context.native_handle(), TLS1_2_VERSION);
    SSL_CTX_set_options(context.native_handle(), SSL_OP_NO_RENEGOTIATION);
    boost::system::error_code error;
    context.use_certificate_chain_file(files.certificate, error);
    if (error) {
        throw std::runtime_error("cannot use the certificate " + files.certificate + ": " +
                                 error.message());
    }
    context.use_private_key_file(files.key, ssl::context::pem, error);
    // (Also refused when it is not the certificate's key.)
    if (error) {
        throw std::runtime_error("cannot use the key " + files.key + ": " + error.message());
    }
}

TlsFront::~TlsFront() = default;

asio::awaitable<void> TlsFront::Serve(ConnectionContext& context, tcp::socket socket,
                                      std::string peer, std::function<void()> countOut) {
    auto executor = socket.get_executor();
    auto relay = std::make_shared<Relay>(std::move(socket), impl_->context);
    // Until the handshake is done, a stop closes the connection.
    auto entry = std::make_shared<ConnectionRegistry::Entry>();
    entry->executor = executor;
    entry->closeIfIdle = [relay] { relay->Close(); };
    context.registry->Add(entry);
    relay->Arm(context.limits.headTimeout);
    auto [error] = co_await relay->tls.async_handshake(ssl::stream_base::server, kAwait);
    relay->Disarm();
    entry->closeIfIdle = nullptr;
    context.registry->Remove(entry);

    int pair[2] = {-1, -1};
    if (error || context.registry->stopping ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        relay->Close();
        countOut();
        co_return;
    }
    // The plain connection takes its end as it takes an accepted socket; it asks nothing of
    // it that only TCP would answer.
    tcp::socket plain(executor);
    boost::system::error_code plainError;
    boost::system::error_code nearError;
    plain.assign(tcp::v4(), pair[0], plainError);
    relay->near.assign(Local(), pair[1], nearError);
    if (plainError || nearError) {
        if (plainError) {
            ::close(pair[0]);
        }
        if (nearError) {
            ::close(pair[1]);
        }
        relay->Close();
        countOut();
        co_return;
    }
    asio::co_spawn(executor,
                   ServeConnection(context, std::move(plain), std::move(peer), std::move(countOut)),
                   asio::detached);
    asio::co_spawn(executor, FromClient(relay), asio::detached);
    asio::co_spawn(executor, ToClient(relay, context.limits.writeTimeout), asio::detached);
}

bool ReadableByOthers(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace zalvoria
