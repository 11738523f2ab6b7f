#pragma once

#include <atomic>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>

#include "server/call_router.h"
#include "server/http_limits.h"

namespace zalvoria {

class StaticFiles;

// The connections open now, so a stop can close those waiting for a request.
class ConnectionRegistry {
public:
    struct Entry {
        // The connection's own event loop; closeIfIdle is set, run and cleared only on it.
        boost::asio::any_io_executor executor;
        // Closes the connection unless it is answering a request.
        std::function<void()> closeIfIdle;
    };

    void Add(const std::shared_ptr<Entry>& entry);
    void Remove(const std::shared_ptr<Entry>& entry);
    // Sets `stopping`, then asks every open connection to close if idle; busy ones see
    // `stopping` once they have answered.
    void CloseAll();

    std::atomic<bool> stopping{false};

private:
    std::mutex mutex_;
    std::unordered_set<std::shared_ptr<Entry>> entries_;
};

// Everything one connection needs from its server.
struct ConnectionContext {
    CallRouter* router = nullptr;
    HttpLimits limits;
    ConnectionRegistry* registry = nullptr;
    // Set when calls wait on a network store: they run here, off the serving threads.
    boost::asio::thread_pool* callPool = nullptr;
    // Set with the embedded store: the classroom's calls run here, so that a class's commit
    // (which waits for its disk) or a teacher's slow password check never holds a serving
    // thread that the game's calls are waiting on.
    boost::asio::thread_pool* classPool = nullptr;
    std::string trustedProxy;
    // Set when the server also serves the web build's files.
    const StaticFiles* files = nullptr;
    // The port speaks https.
    bool secure = false;
};

// Serves one accepted connection until it closes: reads each request (pipelined ones in turn),
// answers it, and keeps the connection alive while the client wants it and nothing went wrong.
// `peer` is the socket's remote address. `countOut` runs once, as the connection ends: before
// the socket is closed when the server ends it, so a client that sees the close also sees the
// connection counted out.
boost::asio::awaitable<void> ServeConnection(ConnectionContext& context,
                                             boost::asio::ip::tcp::socket socket, std::string peer,
                                             std::function<void()> countOut);

// The head of an answer: status line and header lines, ending in the blank line.
std::string AnswerHead(const CallAnswer& answer, bool close, bool http10KeepAlive);

}  // namespace zalvoria
