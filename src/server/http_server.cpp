#include "server/http_server.h"

#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cstdio>
#include <deque>
#include <optional>

#include "server/class_database.h"
#include "server/http_connection.h"
#include "server/redis_class_store.h"
#include "server/redis_leaderboard.h"
#include "server/redis_pipe.h"
#include "server/static_files.h"

namespace zalvoria {

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

constexpr auto kAwait = asio::as_tuple(asio::use_awaitable);
// When accepting fails for want of file descriptors, the wait before trying again.
constexpr auto kAcceptBackoff = std::chrono::milliseconds(50);
// How often a stop looks whether the busy connections have finished.
constexpr auto kDrainPoll = std::chrono::milliseconds(10);
// Threads for the classroom's calls with the embedded store: two, so that a teacher's login
// (a slow password hash) leaves one for the children's results.
constexpr size_t kClassThreads = 2;

// One per core the process may run on (taskset narrows it), unless asked otherwise.
size_t ServingThreads(size_t asked) {
    if (asked != 0) {
        return asked;
    }
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return static_cast<size_t>(CPU_COUNT(&cores));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

// Serving threads take the batch policy: one woken by a request that arrived does not cut in
// on a thread of the process that is running (the flushing workers sending the answers of a
// flush, or the other loop), but runs when that one waits or its turn ends. Answers go out
// without pauses, and a loop finds more requests to commit together when it runs.
void ServeAsBatch() {
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
}

}  // namespace

// One event loop per serving thread, each with its own share of the connections: a connection
// lives on one thread from its accept to its close, so nothing it does waits on a lock or
// wakes another thread. The first loop also accepts.
struct LeaderboardServer::Runtime {
    explicit Runtime(const ServerOptions& options)
        : loops(ServingThreads(options.threads)),
          acceptor(loops.front().io),
          limits(options.http.maxConnections, options.http.maxConnectionsPerAddress) {
        ReserveSocketStates(options.http.maxConnections);
    }

    struct Loop {
        // One thread runs it; others only post to it.
        asio::io_context io{1};
        asio::executor_work_guard<asio::io_context::executor_type> work{asio::make_work_guard(io)};
    };

    asio::io_context& io() { return loops.front().io; }

    // Asio keeps what it registers for each socket (a block of under 200 bytes) for the next
    // socket of its loop and never frees it. Made one by one as connections come, those blocks
    // end up spread over the pages that the connections' buffers used, and keep those pages
    // from going back to the system once a flood of connections has closed. Made here, all
    // at once before anything else, they sit together, and as many connections at once as the
    // server takes reuse them. Each loop gets its share of `connections` and some to spare;
    // as each takes a descriptor while they are made, at most a quarter of what the process
    // may hold, so that nothing else runs out meanwhile.
    void ReserveSocketStates(size_t connections) {
        size_t each = connections / loops.size() + connections / (4 * loops.size()) + 16;
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
            each = std::min<size_t>(each, files.rlim_cur / 4 / loops.size());
        }
        std::vector<tcp::socket> sockets;
        sockets.reserve(each * loops.size());
        for (Loop& loop : loops) {
            for (size_t i = 0; i < each; ++i) {
                tcp::socket socket(loop.io);
                boost::system::error_code error;
                socket.open(tcp::v4(), error);
                if (error) {
                    // Out of descriptors: the rest are made as connections come.
                    return;
                }
                sockets.push_back(std::move(socket));
            }
        }
    }

    asio::io_context& NextLoop() {
        asio::io_context& loop = loops[nextLoop].io;
        nextLoop = (nextLoop + 1) % loops.size();
        return loop;
    }

    // Refuses a connection over a cap with one short answer, without reading from it.
    void Refuse(tcp::socket& socket, const ApiError& failure) {
        CallAnswer answer = context.router->Refusal(failure);
        std::string bytes = AnswerHead(answer, true, false) + answer.body;
        ::send(socket.native_handle(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        boost::system::error_code ignored;
        socket.shutdown(tcp::socket::shutdown_both, ignored);
        socket.close(ignored);
    }

    asio::awaitable<void> Accept() {
        asio::steady_timer backoff(io());
        while (!context.registry->stopping) {
            auto [error, socket] = co_await acceptor.async_accept(
                asio::any_io_executor(NextLoop().get_executor()), kAwait);
            if (error) {
                if (!acceptor.is_open() || context.registry->stopping) {
                    break;
                }
                backoff.expires_after(kAcceptBackoff);
                co_await backoff.async_wait(kAwait);
                continue;
            }
            boost::system::error_code ignored;
            tcp::endpoint remote = socket.remote_endpoint(ignored);
            std::string peer = remote.address().to_string();
            bool unlimited = !context.trustedProxy.empty() && peer == context.trustedProxy;
            switch (limits.TryOpen(peer, unlimited)) {
                case ConnectionLimits::Verdict::TooManyOverall:
                    Refuse(socket, ServiceUnavailable());
                    continue;
                case ConnectionLimits::Verdict::TooManyFromAddress:
                    Refuse(socket, RateLimitExceeded(1));
                    continue;
                case ConnectionLimits::Verdict::Open:
                    break;
            }
            socket.set_option(tcp::no_delay(true), ignored);
            auto executor = socket.get_executor();
            asio::co_spawn(
                executor,
                [this, socket = std::move(socket), peer,
                 unlimited]() mutable -> asio::awaitable<void> {
                    std::function<void()> countOut = [this, peer, unlimited] {
                        if (limits.Close(peer, unlimited)) {
                            // A flood of connections has ebbed: what their buffers and frames
                            // held goes back to the system rather than staying with malloc.
                            malloc_trim(0);
                        }
                    };
                    if (tls) {
                        co_await tls->Serve(context, std::move(socket), peer, countOut);
                    } else {
                        co_await ServeConnection(context, std::move(socket), peer, countOut);
                    }
                },
                asio::detached);
        }
    }

    // Stops taking connections, closes the idle ones and ends the serving once the busy
    // ones have answered (bounded by the time an answer may take to write).
    asio::awaitable<void> Drain(std::chrono::milliseconds longest) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        registry.CloseAll();
        asio::steady_timer poll(io());
        auto deadline = std::chrono::steady_clock::now() + longest;
        while (limits.Open() > 0 && std::chrono::steady_clock::now() < deadline) {
            poll.expires_after(kDrainPoll);
            co_await poll.async_wait(kAwait);
        }
        for (Loop& loop : loops) {
            loop.io.stop();
        }
    }

    std::deque<Loop> loops;
    size_t nextLoop = 0;
    tcp::acceptor acceptor;
    ConnectionLimits limits;
    ConnectionRegistry registry;
    ConnectionContext context;
    std::optional<asio::thread_pool> callPool;
    std::optional<asio::thread_pool> classPool;
    std::unique_ptr<StaticFiles> files;
    std::unique_ptr<TlsFront> tls;
    std::atomic<bool> drainStarted{false};
};

LeaderboardServer::LeaderboardServer(ServerOptions options) : options_(std::move(options)) {
    if (!options_.service.clock) {
        options_.service.clock = [] { return std::chrono::system_clock::now(); };
    }
    if (options_.store.empty()) {
        store_ = std::make_unique<Store>(options_.databasePath);
        leaderboard_ = std::make_unique<LeaderboardService>(*store_, options_.service);
        playerLimiter_ = std::make_unique<RateLimiter>(options_.playerLimit, options_.limitWindow);
        addressLimiter_ =
            std::make_unique<RateLimiter>(options_.addressLimit, options_.limitWindow);
    } else {
        std::optional<RedisAddress> address = ParseRedisUrl(options_.store);
        if (!address) {
            throw StoreError("the store must be redis://HOST:PORT");
        }
        address->password = options_.storePassword;
        redis_ = std::make_unique<RedisPool>(*address);
        // The rate limits are counted by the store's scripts, in the same step as each call.
        leaderboard_ = std::make_unique<RedisLeaderboard>(
            *redis_, options_.service,
            RedisCallLimits{options_.playerLimit, options_.addressLimit, options_.limitWindow});
        playerLimiter_ = std::make_unique<RateLimiter>(0, options_.limitWindow);
        addressLimiter_ = std::make_unique<RateLimiter>(0, options_.limitWindow);
    }
    router_ = std::make_unique<CallRouter>(*leaderboard_, *playerLimiter_, *addressLimiter_,
                                           options_.service.clock);
    if (options_.store.empty()) {
        classStore_ = std::make_unique<ClassDatabase>(ClassDatabasePath(options_.databasePath));
    } else {
        classStore_ = std::make_unique<RedisClassStore>(
            *redis_, RedisLeaderboard::Prefix(options_.service.titleId));
    }
    {
        ClassroomOptions classroom = options_.classroom;
        classroom.secureCookies = classroom.secureCookies || !options_.tls.certificate.empty();
        classCalls_ =
            std::make_unique<ClassCalls>(*classStore_, *leaderboard_, *playerLimiter_,
                                         *addressLimiter_, classroom, options_.service.clock);
        router_->SetClassroom(classCalls_.get());
    }
    runtime_ = std::make_unique<Runtime>(options_);
    runtime_->context.router = router_.get();
    runtime_->context.limits = options_.http;
    runtime_->context.registry = &runtime_->registry;
    runtime_->context.trustedProxy = options_.trustedProxy;
    runtime_->context.secure = !options_.tls.certificate.empty();
    if (!options_.webFolder.empty()) {
        runtime_->files = std::make_unique<StaticFiles>(options_.webFolder);
        runtime_->context.files = runtime_->files.get();
    }
    if (!options_.tls.certificate.empty()) {
        runtime_->tls = std::make_unique<TlsFront>(options_.tls);
    }
}

LeaderboardServer::~LeaderboardServer() {
    Stop();
    // Whatever did not finish (Serve() never ran, or the drain ran out of time) goes now,
    // before the service it uses.
    runtime_.reset();
}

int LeaderboardServer::Bind() {
    boost::system::error_code error;
    tcp::endpoint endpoint(asio::ip::make_address(options_.host, error),
                           static_cast<unsigned short>(options_.port));
    if (error) {
        return -1;
    }
    tcp::acceptor& acceptor = runtime_->acceptor;
    acceptor.open(endpoint.protocol(), error);
    if (!error) {
        acceptor.set_option(tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor.bind(endpoint, error);
    }
    if (!error) {
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return -1;
    }
    port_ = acceptor.local_endpoint().port();
    return port_;
}

bool LeaderboardServer::Serve() {
    Runtime& runtime = *runtime_;
    if (!runtime.acceptor.is_open()) {
        return runtime.registry.stopping;
    }
    if (leaderboard_->CallsWaitOnTheNetwork()) {
        runtime.callPool.emplace(options_.storeConnections);
        runtime.context.callPool = &*runtime.callPool;
    } else {
        runtime.classPool.emplace(kClassThreads);
        runtime.context.classPool = &*runtime.classPool;
    }
    asio::co_spawn(runtime.io(), runtime.Accept(), asio::detached);
    // With a Redis store each loop has its own connection to it, used only from its thread,
    // and no batch policy: its answers wait on Redis's replies, not on flushing workers of
    // its own, and a loop woken by a reply should run at once.
    auto serve = [this, &runtime](size_t i) {
        asio::io_context& io = runtime.loops[i].io;
        if (redis_) {
            RedisPipe::ServeThisThread(
                std::make_shared<RedisPipe>(io.get_executor(), redis_->address()));
        } else {
            ServeAsBatch();
        }
        io.run();
        RedisPipe::ServeThisThread(nullptr);
    };
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < runtime.loops.size(); ++i) {
        helpers.emplace_back(serve, i);
    }
    serve(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (std::optional<asio::thread_pool>* pool : {&runtime.callPool, &runtime.classPool}) {
        if (*pool) {
            (*pool)->join();
        }
    }
    return true;
}

void LeaderboardServer::Stop() {
    Runtime& runtime = *runtime_;
    if (runtime.drainStarted.exchange(true)) {
        return;
    }
    runtime.registry.stopping = true;
    auto longest = options_.http.writeTimeout + std::chrono::seconds(1);
    // Runs as soon as the serving threads do, also when they start after this.
    asio::co_spawn(runtime.io(), runtime.Drain(longest), asio::detached);
}

size_t LeaderboardServer::OpenConnections() const {
    return runtime_->limits.Open();
}

}  // namespace zalvoria
