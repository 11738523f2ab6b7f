// zalvoria-server: the self-hosted leaderboard service the game talks to.
//
//   zalvoria-server [--host 127.0.0.1] [--port 8787] [--db FILE] [--title ZALV1] ...
//   (zalvoria-server --help lists every flag; docs/classroom-server.md explains them)
//
// Prints "listening on HOST:PORT" once it accepts calls (port 0 picks a free port) and stops
// cleanly on SIGINT or SIGTERM, after the writes it has acknowledged are on disk.

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/services/release.h"
#include "server/aggregation.h"
#include "server/call_requests.h"
#include "server/http_server.h"
#include "server/redis_client.h"

namespace {

// Turns the command line into a `ServerOptions`, then builds, binds, runs and shuts down one
// `LeaderboardServer`. The usage text is data as well as help: `InUsage` searches it before
// `ParseFlags` looks at a value, so a flag with a branch but no entry here is refused as unknown.
// `main` blocks the stop signals before the server exists, binds before it starts the watcher
// thread, and joins that thread before it destroys the server. The exit status is 2 for a bad
// command line, 1 when starting or serving fails, and 0 otherwise.
constexpr const char* kUsage =
    "usage: zalvoria-server [--host 127.0.0.1] [--port 8787] [--db FILE] [--title ZALV1]\n"
    "                       [--store redis://HOST:PORT[/DB]] [--store-connections N]\n"
    "                       [--statistic NAME=Last|Min|Max|Sum]...\n"
    "                       [--player-limit N] [--address-limit N] [--limit-window SECONDS]\n"
    "                       [--threads N] [--max-connections N]\n"
    "                       [--max-connections-per-address N] [--header-limit BYTES]\n"
    "                       [--body-limit BYTES] [--head-timeout SECONDS]\n"
    "                       [--body-timeout SECONDS] [--idle-timeout SECONDS]\n"
    "                       [--trusted-proxy ADDRESS] [--account-limit N]\n"
    "                       [--tickets-per-player N] [--web DIR]\n"
    "                       [--tls-cert FILE --tls-key FILE]\n"
    "       zalvoria-server --help | --version\n"
    "Rate limits are calls per window (0 lifts the limit); defaults 120 per player and\n"
    "3000 per address every 60 seconds; new accounts 60 per address a minute.\n"
    "--threads 0 (the default) is one per core.\n"
    "With --store, the Redis password (if it asks for one) is read from the environment\n"
    "variable ZALVORIA_STORE_PASSWORD.\n"
    "--web DIR serves the game's browser build from DIR at /; --tls-cert and --tls-key\n"
    "(PEM files, given together) serve https in place of http.\n"
    "A bad command line ends with status 2.\n";

// Callers pass 1 to 3600, so the product is at most 3,600,000 and cannot overflow.
std::chrono::milliseconds Seconds(long long seconds) {
    return std::chrono::milliseconds(seconds * 1000);
}

// Takes a whole decimal number within `low` and `high`, both included, or gives nullopt.
std::optional<long long> Number(const std::string& text, long long low, long long high) {
    long long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `from_chars` stops at the first character it cannot use, so the end check refuses "80x",
    // where it stops at the x. Empty text, a leading space or plus sign, and a number too big for
    // long long set `error`.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// A numeric IPv4 or IPv6 address, as the server sees its peers.
bool IsAddress(const std::string& text) {
    // Room for the larger of the two families, 16 bytes. The parsed bytes are dropped; only
    // whether `inet_pton` accepted the text counts, so host names and "address:port" fail.
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, text.c_str(), bytes) == 1 ||
           inet_pton(AF_INET6, text.c_str(), bytes) == 1;
}

// Whether the usage text offers `flag`: it lists every flag, each as "[--name VALUE" (or
// " --name VALUE" inside a bracket with another).
bool InUsage(const std::string& flag) {
    const std::string_view usage(kUsage);
    // Keeps plain words of the usage text, such as "FILE", from passing as flags.
    if (flag.rfind("--", 0) != 0) {
        return false;
    }
    // The added space makes the match end with the flag's name: "--max-connections" does not match
    // inside "--max-connections-per-address", and a shortened "--tls" finds nothing.
    for (size_t at = usage.find(flag + " "); at != std::string_view::npos;
         at = usage.find(flag + " ", at + 1)) {
        if (at > 0 && (usage[at - 1] == '[' || usage[at - 1] == ' ')) {
            return true;
        }
    }
    return false;
}

// Fills `options` from the command line; false (after a line on stderr) when it cannot.
bool ParseFlags(int argc, char** argv, zalvoria::ServerOptions& options) {
    // Each round takes a flag and the argument after it, so `i` moves on twice. --help, -h and
    // --version take no value and end the process before that.
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (flag == "--version") {
            std::cout << "zalvoria-server " << zalvoria::kVersion << "\n";
            std::exit(0);
        }
        if (!InUsage(flag)) {
            std::cerr << "unknown flag " << flag << "\n" << kUsage;
            return false;
        }
        if (i + 1 >= argc) {
            std::cerr << "missing value after " << flag << "\n" << kUsage;
            return false;
        }
        std::string value = argv[++i];
        // Set inside the conditions below: a numeric branch is entered only if its flag matches
        // and `Number` accepts the value. For "--port 70000" `Number` gives nullopt, no later
        // branch matches, and the final else reports it.
        std::optional<long long> number;
        if (flag == "--host") {
            options.host = value;
        } else if (flag == "--db") {
            options.databasePath = value;
        } else if (flag == "--title") {
            options.service.titleId = value;
        } else if (flag == "--statistic") {
            // The first equals sign splits the value: "Score=Max" has it at 5, giving the name
            // "Score" and the aggregation "Max". Without one, `aggregation` stays empty and the
            // test below stops before it looks at the name.
            size_t equals = value.find('=');
            std::optional<zalvoria::Aggregation> aggregation =
                equals == std::string::npos ? std::nullopt
                                            : zalvoria::ParseAggregation(value.substr(equals + 1));
            if (!aggregation || !zalvoria::IsPrintableStatisticName(value.substr(0, equals))) {
                std::cerr << "--statistic wants NAME=Last, NAME=Min, NAME=Max or NAME=Sum, the "
                             "name 1 to 100 printable characters\n";
                return false;
            }
            // The flag may be repeated to set several statistics; for a repeated name the last one
            // wins.
            options.service.aggregations[value.substr(0, equals)] = *aggregation;
        } else if (flag == "--port" && (number = Number(value, 0, 65535))) {
            options.port = static_cast<int>(*number);
        } else if (flag == "--player-limit" && (number = Number(value, 0, 1000000000))) {
            // The upper bound of 1,000,000,000 fits in a uint32_t, so the cast loses nothing. The
            // same holds for the address and account limits.
            options.playerLimit = static_cast<uint32_t>(*number);
        } else if (flag == "--address-limit" && (number = Number(value, 0, 1000000000))) {
            options.addressLimit = static_cast<uint32_t>(*number);
        } else if (flag == "--limit-window" && (number = Number(value, 1, 86400))) {
            options.limitWindow = std::chrono::seconds(*number);
        } else if (flag == "--threads" && (number = Number(value, 0, 4096))) {
            options.threads = static_cast<size_t>(*number);
        } else if (flag == "--max-connections" && (number = Number(value, 0, 1000000))) {
            options.http.maxConnections = static_cast<size_t>(*number);
        } else if (flag == "--max-connections-per-address" &&
                   (number = Number(value, 0, 1000000))) {
            options.http.maxConnectionsPerAddress = static_cast<size_t>(*number);
        } else if (flag == "--header-limit" && (number = Number(value, 1024, 1 << 20))) {
            options.http.headerBytes = static_cast<size_t>(*number);
        } else if (flag == "--body-limit" && (number = Number(value, 1024, 64 << 20))) {
            // `64 << 20` is 67,108,864 bytes; the header limit above stops at `1 << 20`,
            // 1,048,576.
            options.http.bodyBytes = static_cast<size_t>(*number);
        } else if (flag == "--head-timeout" && (number = Number(value, 1, 3600))) {
            options.http.headTimeout = Seconds(*number);
        } else if (flag == "--body-timeout" && (number = Number(value, 1, 3600))) {
            options.http.bodyTimeout = Seconds(*number);
        } else if (flag == "--idle-timeout" && (number = Number(value, 1, 3600))) {
            options.http.idleTimeout = Seconds(*number);
        } else if (flag == "--account-limit" && (number = Number(value, 0, 1000000000))) {
            options.service.accountLimit = static_cast<uint32_t>(*number);
        } else if (flag == "--tickets-per-player" && (number = Number(value, 1, 1000))) {
            options.service.ticketsPerPlayer = static_cast<size_t>(*number);
        } else if (flag == "--trusted-proxy" && IsAddress(value)) {
            options.trustedProxy = value;
        } else if (flag == "--store" && value.find('@') != std::string::npos) {
            // Said without echoing the value: it holds a password.
            std::cerr << "--store takes no password: give redis://HOST:PORT and set "
                         "ZALVORIA_STORE_PASSWORD\n";
            // This branch has to stay ahead of the final else, which prints the value it refuses.
            return false;
        } else if (flag == "--store" && zalvoria::ParseRedisUrl(value)) {
            options.store = value;
        } else if (flag == "--web") {
            options.webFolder = value;
        } else if (flag == "--tls-cert") {
            options.tls.certificate = value;
        } else if (flag == "--tls-key") {
            options.tls.key = value;
        } else if (flag == "--store-connections" && (number = Number(value, 1, 1024))) {
            options.storeConnections = static_cast<size_t>(*number);
        } else {
            // The flag is in the usage text by now, so what usually brings it here is a value its
            // branch turned down.
            std::cerr << "bad flag or value: " << flag << " " << value << "\n" << kUsage;
            return false;
        }
    }
    // True when just one of the two is given. Tested after the loop, so the flags may come in
    // either order.
    if (options.tls.certificate.empty() != options.tls.key.empty()) {
        std::cerr << "--tls-cert and --tls-key go together\n" << kUsage;
        return false;
    }
    // With an error code `is_directory` does not throw; a path it cannot examine counts as no
    // folder and is refused below.
    std::error_code ignored;
    if (!options.webFolder.empty() && !std::filesystem::is_directory(options.webFolder, ignored)) {
        std::cerr << "--web " << options.webFolder << ": not a folder\n";
        return false;
    }
    return true;
}

// Every connection is a file descriptor: take as many as the system allows this process.
void RaiseFileLimit() {
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privilege: 1024 with a hard limit of
    // 4096 becomes 4096. If either call fails, the process carries on with the limit it had.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
}

}  // namespace

int main(int argc, char** argv) {
    zalvoria::ServerOptions options;
    if (!ParseFlags(argc, argv, options)) {
        return 2;
    }
    if (const char* password = std::getenv("ZALVORIA_STORE_PASSWORD")) {
        options.storePassword = password;
    }

    // SIGINT and SIGTERM are taken by one watcher thread; every other thread (the HTTP
    // workers, the commit worker) inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before anything that starts a thread. A thread made earlier would leave both
    // signals unblocked, and their default action would end the process without the orderly stop
    // below.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with an error instead of killing the
    // process.
    signal(SIGPIPE, SIG_IGN);
    RaiseFileLimit();

    // Only a warning: the server still starts with such a key.
    if (!options.tls.key.empty() && zalvoria::ReadableByOthers(options.tls.key)) {
        std::cerr << "zalvoria-server: warning: others than its owner may read the key "
                  << options.tls.key << " (chmod 600 it)\n";
    }

    // Held in an optional so it can be built inside the try, outlive it, and be destroyed at a
    // chosen point before `main` returns.
    std::optional<zalvoria::LeaderboardServer> server;
    try {
        server.emplace(options);
    } catch (const std::exception& failure) {
        std::cerr << "zalvoria-server: " << failure.what() << "\n";
        return 1;
    }
    // Done before the watcher starts, because returning early past a joinable `std::thread` would
    // terminate the program. The result is the port to announce, as `options.port` may be 0.
    int port = server->Bind();
    if (port < 0) {
        std::cerr << "zalvoria-server: cannot listen on " << options.host << ":" << options.port
                  << "\n";
        return 1;
    }

    // `sigwait` also picks up a signal that arrived during startup, since a blocked one stays
    // pending. `Stop` runs on an ordinary thread here, so it is free of the limits on signal
    // handlers.
    std::thread watcher([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server->Stop();
    });
    // `std::endl` flushes, so a program reading this through a pipe sees the port at once.
    std::cout << "listening on " << options.host << ":" << port << std::endl;
    if (!options.webFolder.empty()) {
        std::cout << "the web build at " << (options.tls.key.empty() ? "http" : "https") << "://"
                  << options.host << ":" << port << "/" << std::endl;
    }
    bool served = server->Serve();
    // Serve() may also end on its own; the watcher then still waits for a signal.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // The watcher holds `server` by reference and may still be calling `Stop`, so it has to finish
    // before the reset. If it had already taken a signal, the extra SIGTERM stays blocked and goes
    // away with the thread.
    watcher.join();
    // Commits what is still queued and closes the database.
    server.reset();
    // `served` was kept from before the reset, so the status tells how serving ended.
    return served ? 0 : 1;
}
