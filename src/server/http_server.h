#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "server/call_router.h"
#include "server/connection_limits.h"
#include "server/http_limits.h"
#include "server/leaderboard_service.h"
#include "server/rate_limiter.h"
#include "server/redis_client.h"
#include "server/store.h"
#include "server/tls_front.h"

namespace zalvoria {

struct ServerOptions {
    std::string host = "127.0.0.1";
    // 0 picks a free port.
    int port = 8787;
    std::string databasePath = "zalvoria-leaderboard.sqlite";
    // "redis://HOST:PORT[/DB]": keep everything in that Redis, shared with other servers, in
    // place of the SQLite database. Empty: the database at databasePath.
    std::string store;
    // The password of that Redis (AUTH); empty when it asks for none.
    std::string storePassword;
    ServiceOptions service;
    // Calls allowed per player and per client address in each window; 0 lifts the limit.
    uint32_t playerLimit = 120;
    uint32_t addressLimit = 3000;
    std::chrono::seconds limitWindow{60};
    // Threads serving connections; 0 means one per core.
    size_t threads = 0;
    HttpLimits http;
    // With a store whose calls block on the network (CallsWaitOnTheNetwork): the calls in
    // flight at once, each on a thread of its own. The Redis store blocks on nothing: each
    // serving thread keeps one connection to it (RedisPipe).
    size_t storeConnections = 32;
    // The address of a reverse proxy in front of the server: only on connections from it is
    // the client's address taken from the last X-Forwarded-For entry. Empty: no proxy.
    std::string trustedProxy;
    // The game's browser build, served at / beside the calls (see StaticFiles); empty: none.
    std::string webFolder;
    // With both files given, connections are served over TLS only (see TlsFront).
    TlsFiles tls;
};

// zalvoria-server's HTTP side (Boost.Beast on Asio): a coroutine per connection on a small pool
// of threads, HTTP/1.1 keep-alive with pipelined requests answered in order, and the limits of
// HttpLimits. What each request means is the CallRouter's business.
//
// A request whose declared body is over the limit, whose body cannot be read whole, or whose
// header lines cannot be read is answered at once and its connection closed; every other
// refusal reads the body first, so a kept-alive connection is left at the start of the next
// request. Connections over a cap are refused as they are accepted, with one short answer.
class LeaderboardServer {
public:
    // Opens the database and loads the boards (or reaches the Redis); throws StoreError when
    // it cannot.
    explicit LeaderboardServer(ServerOptions options);
    ~LeaderboardServer();

    // Binds the listening socket: the port, the chosen one for port 0; -1 when it fails.
    int Bind();
    // Serves on the bound socket until Stop(); false when it could not serve. Returns at once
    // when Stop() came first.
    bool Serve();
    // Safe from any thread (a signal watcher, a test's teardown), before or while serving: a
    // stop is never lost, also when it comes as Serve() starts. Connections waiting for a
    // request are closed; those in the middle of one finish their answer first.
    void Stop();

    int port() const { return port_; }
    const std::string& host() const { return options_.host; }

    // Connections open now (for tests and the benchmark).
    size_t OpenConnections() const;

    struct Runtime;

private:
    ServerOptions options_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<RedisPool> redis_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::unique_ptr<CallCounter> playerLimiter_;
    std::unique_ptr<CallCounter> addressLimiter_;
    std::unique_ptr<CallRouter> router_;
    std::unique_ptr<Runtime> runtime_;
    int port_ = -1;
};

}  // namespace zalvoria
