// The load of compare-stores.sh: one event-driven client for every target, zalvoria-server over
// HTTP and Redis over its own protocol alike. Each thread runs an epoll loop over several
// connections; each connection has one call in flight at a time (a call to Redis alone is the
// commands it needs, one after the other on the same connection). Reported per call and
// target: requests per second, median and 99th-percentile latency, the CPU time the serving
// processes spent per request (from /proc) and their resident memory after the run.
//
//   store_load --target NAME=http:PORT[:PID...] --target NAME=redis:PORT[:PID...]
//              [--call update|update-id|around|top100]... [--rounds N] [--seconds S] [--threads N]
//              [--connections N] [--players N] [--window N]
//   store_load --flood PORT N    opens N connections, each with half a request, then closes them
//
// An update raises its player's high score each time (each run's values above every earlier
// run's), so that every update changes what a store keeps, in every round, as Redis's ZADD does.
// "update-id" is the update carrying a new update id (X-Zalvoria-Update-Id) each time, which the
// server remembers; only zalvoria-server targets take it. Rounds interleave: every call on every
// target once, then again, so a machine whose speed moves between minutes moves every figure alike.
// A Redis target holds the board as a sorted set "board" (member: player id, score: value) and the
// names as a hash "names".

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Room between two runs' update values: far more requests than a connection sends in one run.
constexpr int kValuesPerRun = 200'000;

struct Target {
    std::string name;
    bool http = false;
    int port = 0;
    std::vector<int> processes;
    // One session ticket per connection, from the logins before the first round.
    std::vector<std::string> tickets;
};

struct Settings {
    std::vector<Target> targets;
    std::vector<std::string> calls;
    int rounds = 1;
    double seconds = 4;
    int threads = 4;
    int connections = 64;
    int players = 100'000;
    int window = 10;
};

std::string PlayerId(int player) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(player) + 1);
    return text;
}

// The player a connection plays as: spread over the whole board.
int PlayerOf(const Settings& settings, int connection) {
    return connection * (settings.players / settings.connections);
}

int Connect(int port, bool blocking) {
    int fd = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
    if (fd < 0) {
        throw std::runtime_error("no socket");
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        errno != EINPROGRESS) {
        close(fd);
        throw std::runtime_error("cannot connect to port " + std::to_string(port));
    }
    return fd;
}

// ---- HTTP answers

// The length of the first whole HTTP answer in `in`, or 0 while it is incomplete; `ok` says
// whether it was a success (status 200 and "code":200 in the body).
size_t HttpAnswer(std::string_view in, bool& ok) {
    size_t headEnd = in.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) {
        return 0;
    }
    std::string_view head = in.substr(0, headEnd);
    size_t length = 0;
    size_t at = 0;
    while ((at = head.find("\r\n", at)) != std::string_view::npos) {
        at += 2;
        std::string_view line = head.substr(at, head.find("\r\n", at) - at);
        constexpr std::string_view kLength = "content-length:";
        if (line.size() > kLength.size() &&
            std::equal(kLength.begin(), kLength.end(), line.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            })) {
            length = std::strtoul(std::string(line.substr(kLength.size())).c_str(), nullptr, 10);
        }
    }
    size_t total = headEnd + 4 + length;
    if (in.size() < total) {
        return 0;
    }
    ok = head.substr(0, 12) == "HTTP/1.1 200" &&
         in.substr(headEnd + 4, length).find("\"code\":200") != std::string_view::npos;
    return total;
}

std::string HttpRequest(std::string_view call, const std::string& ticket, const std::string& body,
                        const std::string& updateId = std::string()) {
    std::string out = "POST /Client/";
    out.append(call);
    out.append(" HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n");
    if (!ticket.empty()) {
        out.append("X-Authorization: " + ticket + "\r\n");
    }
    if (!updateId.empty()) {
        out.append("X-Zalvoria-Update-Id: " + updateId + "\r\n");
    }
    out.append("Content-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    out.append(body);
    return out;
}

// Logs `player` in on a blocking connection of its own; its session ticket.
std::string Login(int port, int player) {
    int fd = Connect(port, true);
    std::string request = HttpRequest(
        "LoginWithCustomID", "",
        R"({"TitleId":"ZALV1","CustomId":"bench-player-)" + std::to_string(player) + "\"}");
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        close(fd);
        throw std::runtime_error("login not sent");
    }
    std::string in;
    char buffer[4096];
    bool ok = false;
    size_t length = 0;
    while ((length = HttpAnswer(in, ok)) == 0) {
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            close(fd);
            throw std::runtime_error("login not answered");
        }
        in.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    constexpr std::string_view kField = "\"SessionTicket\":\"";
    size_t at = in.find(kField);
    if (!ok || at == std::string::npos) {
        throw std::runtime_error("login refused: " + in);
    }
    at += kField.size();
    return in.substr(at, in.find('"', at) - at);
}

// ---- Redis replies

// One reply, with what the calls read of it: an integer, or the bulk strings of an array.
struct Reply {
    bool error = false;
    long long integer = 0;
    std::vector<std::string> items;
};

// Reads one reply at `at`; false while it is incomplete. `items` collects the top level only.
bool ParseReply(std::string_view in, size_t& at, Reply* reply) {
    size_t end = in.find("\r\n", at);
    if (end == std::string_view::npos) {
        return false;
    }
    char type = in[at];
    std::string_view line = in.substr(at + 1, end - at - 1);
    long long number = std::strtoll(std::string(line).c_str(), nullptr, 10);
    at = end + 2;
    switch (type) {
        case '-':
            if (reply) {
                reply->error = true;
            }
            return true;
        case '+':
            return true;
        case ':':
            if (reply) {
                reply->integer = number;
            }
            return true;
        case '$':
            if (number < 0) {
                return true;
            }
            if (in.size() < at + static_cast<size_t>(number) + 2) {
                return false;
            }
            if (reply) {
                reply->items.emplace_back(in.substr(at, static_cast<size_t>(number)));
            }
            at += static_cast<size_t>(number) + 2;
            return true;
        case '*':
            for (long long i = 0; i < number; ++i) {
                if (!ParseReply(in, at, reply)) {
                    return false;
                }
            }
            return true;
        default:
            throw std::runtime_error("not a Redis reply");
    }
}

std::string Command(const std::vector<std::string>& arguments) {
    std::string out = "*" + std::to_string(arguments.size()) + "\r\n";
    for (const std::string& argument : arguments) {
        out += "$" + std::to_string(argument.size()) + "\r\n" + argument + "\r\n";
    }
    return out;
}

// ---- The load

struct Connection {
    int fd = -1;
    int index = 0;
    int sent = 0;
    int step = 0;
    std::string out;
    size_t written = 0;
    std::string in;
    Clock::time_point started;
};

struct RunFigures {
    std::vector<double> latencies;
    long failures = 0;
};

class Load {
public:
    // `run` counts the runs made before this one: each run's values are above every earlier
    // run's, so each update changes its player's kept high score, in every round.
    Load(const Settings& settings, const Target& target, const std::string& call, int run)
        : settings_(settings),
          target_(target),
          call_(call),
          valueBase_(50'000 + run * kValuesPerRun) {}

    // The connections given to one thread, driven until the deadline.
    void Drive(const std::vector<int>& indices, Clock::time_point deadline, RunFigures& figures) {
        int poll = epoll_create1(0);
        std::vector<Connection> connections(indices.size());
        for (size_t i = 0; i < indices.size(); ++i) {
            Connection& connection = connections[i];
            connection.index = indices[i];
            connection.fd = Connect(target_.port, false);
            epoll_event event{};
            event.events = EPOLLIN | EPOLLOUT | EPOLLET;
            event.data.ptr = &connection;
            epoll_ctl(poll, EPOLL_CTL_ADD, connection.fd, &event);
            Begin(connection);
        }
        std::vector<epoll_event> events(connections.size());
        while (Clock::now() < deadline) {
            int ready = epoll_wait(poll, events.data(), static_cast<int>(events.size()), 50);
            for (int e = 0; e < ready; ++e) {
                auto& connection = *static_cast<Connection*>(events[e].data.ptr);
                if (events[e].events & (EPOLLERR | EPOLLHUP)) {
                    throw std::runtime_error(target_.name + " closed a connection");
                }
                Write(connection);
                Read(connection, figures, deadline);
            }
        }
        for (Connection& connection : connections) {
            close(connection.fd);
        }
        close(poll);
    }

private:
    void Begin(Connection& connection) {
        connection.step = 0;
        connection.started = Clock::now();
        connection.out.erase(0, connection.written);
        connection.written = 0;
        connection.out += FirstMessage(connection);
        ++connection.sent;
        Write(connection);
    }

    std::string FirstMessage(const Connection& connection) const {
        int player = PlayerOf(settings_, connection.index);
        // Higher each time: a high score kept by its highest value changes with each update.
        int value = valueBase_ + connection.index * 1000 + connection.sent;
        std::string count = std::to_string(call_ == "top100" ? 100 : settings_.window);
        if (target_.http) {
            const std::string& ticket = target_.tickets[static_cast<size_t>(connection.index)];
            if (call_ == "update" || call_ == "update-id") {
                return HttpRequest(
                    "UpdatePlayerStatistics", ticket,
                    R"({"Statistics":[{"StatisticName":"CompetitionHighScore","Value":)" +
                        std::to_string(value) + "}]}",
                    call_ == "update-id" ? UpdateId(connection) : std::string());
            }
            if (call_ == "around") {
                return HttpRequest(
                    "GetLeaderboardAroundPlayer", ticket,
                    R"({"StatisticName":"CompetitionHighScore","MaxResultsCount":)" + count + "}");
            }
            return HttpRequest(
                "GetLeaderboard", ticket,
                R"({"StatisticName":"CompetitionHighScore","StartPosition":0,"MaxResultsCount":)" +
                    count + "}");
        }
        if (call_ == "update") {
            return Command({"ZADD", "board", std::to_string(value), PlayerId(player)});
        }
        if (call_ == "around") {
            return Command({"ZREVRANK", "board", PlayerId(player)});
        }
        return Command({"ZREVRANGE", "board", "0", "99", "WITHSCORES"});
    }

    // A new update id: 32 lower-case hexadecimal digits, never one sent before in this run.
    std::string UpdateId(const Connection& connection) const {
        char id[33];
        std::snprintf(id, sizeof id, "%016llx%016llx",
                      static_cast<unsigned long long>(Clock::now().time_since_epoch().count()),
                      static_cast<unsigned long long>(connection.index) << 32 |
                          static_cast<unsigned>(connection.sent));
        return id;
    }

    // The next command of a call to Redis alone after `reply`; empty when the call is done.
    std::string NextCommand(Connection& connection, const Reply& reply) const {
        ++connection.step;
        if (call_ == "update" || connection.step >= (call_ == "around" ? 3 : 2)) {
            return {};
        }
        if (call_ == "around" && connection.step == 1) {
            long long first = std::max(0LL, reply.integer - (settings_.window - 1) / 2);
            first = std::min(first, std::max(0LL, settings_.players - settings_.window * 1LL));
            return Command({"ZREVRANGE", "board", std::to_string(first),
                            std::to_string(first + settings_.window - 1), "WITHSCORES"});
        }
        std::vector<std::string> names = {"HMGET", "names"};
        for (size_t i = 0; i < reply.items.size(); i += 2) {
            names.push_back(reply.items[i]);
        }
        return Command(names);
    }

    void Write(Connection& connection) {
        while (connection.written < connection.out.size()) {
            ssize_t put = send(connection.fd, connection.out.data() + connection.written,
                               connection.out.size() - connection.written, MSG_NOSIGNAL);
            if (put <= 0) {
                if (put < 0 && (errno == EAGAIN || errno == EINPROGRESS)) {
                    return;
                }
                throw std::runtime_error("cannot send to " + target_.name);
            }
            connection.written += static_cast<size_t>(put);
        }
    }

    void Read(Connection& connection, RunFigures& figures, Clock::time_point deadline) {
        char buffer[16384];
        for (;;) {
            ssize_t got = recv(connection.fd, buffer, sizeof buffer, 0);
            if (got < 0 && errno == EAGAIN) {
                return;
            }
            if (got <= 0) {
                throw std::runtime_error(target_.name + " closed a connection");
            }
            connection.in.append(buffer, static_cast<size_t>(got));
            while (Answered(connection, figures)) {
                if (Clock::now() < deadline) {
                    Begin(connection);
                }
            }
        }
    }

    // Takes what `in` holds of the call in flight; true when the call is done.
    bool Answered(Connection& connection, RunFigures& figures) {
        for (;;) {
            bool ok = false;
            size_t used = 0;
            std::string next;
            if (target_.http) {
                used = HttpAnswer(connection.in, ok);
            } else {
                Reply reply;
                size_t at = 0;
                if (!connection.in.empty() && ParseReply(connection.in, at, &reply)) {
                    used = at;
                    ok = !reply.error;
                    if (ok) {
                        next = NextCommand(connection, reply);
                    }
                }
            }
            if (used == 0) {
                return false;
            }
            connection.in.erase(0, used);
            if (!next.empty()) {
                connection.out.erase(0, connection.written);
                connection.written = 0;
                connection.out += next;
                Write(connection);
                continue;
            }
            if (ok) {
                figures.latencies.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - connection.started)
                        .count());
            } else {
                ++figures.failures;
            }
            return true;
        }
    }

    const Settings& settings_;
    const Target& target_;
    const std::string& call_;
    const int valueBase_;
};

// CPU seconds a process has used so far, from /proc/PID/stat.
double CpuSeconds(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), {});
    size_t afterName = stat.rfind(')');
    if (afterName == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    double ticks = 0;
    // Fields 3 onwards; utime and stime are the 14th and 15th.
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index >= 14) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// Resident memory of a process in MiB, from /proc/PID/status.
double ResidentMiB(int pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

struct Row {
    double perSecond = 0, p50 = 0, p99 = 0, cpu = 0, rss = 0;
    long failures = 0;
};

Row Run(const Settings& settings, const Target& target, const std::string& call) {
    // Runs made so far in this process (see Load).
    static int runs = 0;
    Load load(settings, target, call, runs++);
    std::vector<std::vector<int>> shares(static_cast<size_t>(settings.threads));
    for (int c = 0; c < settings.connections; ++c) {
        shares[static_cast<size_t>(c % settings.threads)].push_back(c);
    }
    std::vector<RunFigures> figures(shares.size());
    double cpuBefore = 0;
    for (int pid : target.processes) {
        cpuBefore += CpuSeconds(pid);
    }
    Clock::time_point start = Clock::now();
    auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(settings.seconds));
    std::vector<std::thread> threads;
    std::atomic<bool> failed{false};
    for (size_t t = 0; t < shares.size(); ++t) {
        threads.emplace_back([&, t] {
            try {
                load.Drive(shares[t], deadline, figures[t]);
            } catch (const std::exception& failure) {
                std::fprintf(stderr, "%s\n", failure.what());
                failed = true;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double cpu = -cpuBefore;
    Row row;
    for (int pid : target.processes) {
        cpu += CpuSeconds(pid);
        row.rss += ResidentMiB(pid);
    }
    std::vector<double> all;
    for (RunFigures& each : figures) {
        all.insert(all.end(), each.latencies.begin(), each.latencies.end());
        row.failures += each.failures;
    }
    if (failed) {
        row.failures += 1;
    }
    std::sort(all.begin(), all.end());
    auto percentile = [&](double p) {
        return all.empty() ? 0.0 : all[std::min(all.size() - 1, size_t(p * double(all.size())))];
    };
    row.perSecond = double(all.size()) / seconds;
    row.p50 = percentile(0.50);
    row.p99 = percentile(0.99);
    row.cpu = all.empty() ? 0.0 : cpu * 1e6 / double(all.size());
    return row;
}

Target ParseTarget(const std::string& text) {
    Target target;
    size_t equals = text.find('=');
    if (equals == std::string::npos) {
        throw std::runtime_error("a target is NAME=KIND:PORT[:PID...]");
    }
    target.name = text.substr(0, equals);
    std::istringstream fields(text.substr(equals + 1));
    std::string field;
    std::getline(fields, field, ':');
    target.http = field == "http";
    if (!target.http && field != "redis") {
        throw std::runtime_error("a target's kind is http or redis");
    }
    std::getline(fields, field, ':');
    target.port = std::atoi(field.c_str());
    while (std::getline(fields, field, ':')) {
        target.processes.push_back(std::atoi(field.c_str()));
    }
    return target;
}

// Opens `count` connections to `port`, each sending half a request's header lines, keeps them a
// second, then closes them all.
int Flood(int port, int count) {
    std::vector<int> sockets;
    const std::string half = "POST /Client/GetLeaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < count; ++i) {
        int fd = Connect(port, true);
        send(fd, half.data(), half.size(), MSG_NOSIGNAL);
        sockets.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (int fd : sockets) {
        close(fd);
    }
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        if (arguments.size() == 3 && arguments[0] == "--flood") {
            return Flood(std::atoi(arguments[1].c_str()), std::atoi(arguments[2].c_str()));
        }
        Settings settings;
        for (size_t i = 0; i + 1 < arguments.size(); i += 2) {
            const std::string& flag = arguments[i];
            const std::string& value = arguments[i + 1];
            if (flag == "--target") {
                settings.targets.push_back(ParseTarget(value));
            } else if (flag == "--call") {
                settings.calls.push_back(value);
            } else if (flag == "--rounds") {
                settings.rounds = std::max(1, std::atoi(value.c_str()));
            } else if (flag == "--seconds") {
                settings.seconds = std::strtod(value.c_str(), nullptr);
            } else if (flag == "--threads") {
                settings.threads = std::max(1, std::atoi(value.c_str()));
            } else if (flag == "--connections") {
                settings.connections = std::max(1, std::atoi(value.c_str()));
            } else if (flag == "--players") {
                settings.players = std::max(1, std::atoi(value.c_str()));
            } else if (flag == "--window") {
                settings.window = std::clamp(std::atoi(value.c_str()), 1, 100);
            } else {
                throw std::runtime_error("unknown flag " + flag);
            }
        }
        if (settings.calls.empty()) {
            settings.calls = {"update", "around", "top100"};
        }
        settings.threads = std::min(settings.threads, settings.connections);
        for (Target& target : settings.targets) {
            for (int c = 0; target.http && c < settings.connections; ++c) {
                target.tickets.push_back(Login(target.port, PlayerOf(settings, c)));
            }
        }
        // Per call and target, every round's figures.
        std::map<std::pair<std::string, std::string>, std::vector<Row>> rows;
        std::printf("round call target req/s p50_ms p99_ms cpu_us rss_mib failed\n");
        for (int round = 1; round <= settings.rounds; ++round) {
            for (const std::string& call : settings.calls) {
                // Each round starts with the next target, so that none always comes right
                // after the same one (after the disk flushes of a syncing store, say).
                for (size_t i = 0; i < settings.targets.size(); ++i) {
                    const Target& target = settings.targets[(i + static_cast<size_t>(round - 1)) %
                                                            settings.targets.size()];
                    if (call == "update-id" && !target.http) {
                        continue;
                    }
                    Row row = Run(settings, target, call);
                    rows[{call, target.name}].push_back(row);
                    std::printf("%d %s %s %.0f %.2f %.2f %.1f %.1f %ld\n", round, call.c_str(),
                                target.name.c_str(), row.perSecond, row.p50, row.p99, row.cpu,
                                row.rss, row.failures);
                    std::fflush(stdout);
                }
            }
        }
        std::printf("\nmedians of %d rounds\n\n", settings.rounds);
        std::printf("| call | target | req/s | p50 ms | p99 ms | CPU µs/request | RSS MiB |\n");
        std::printf("|---|---|---|---|---|---|---|\n");
        for (const std::string& call : settings.calls) {
            for (const Target& target : settings.targets) {
                const std::vector<Row>& each = rows[{call, target.name}];
                if (each.empty()) {
                    continue;
                }
                auto median = [&](double Row::*field) {
                    std::vector<double> values;
                    for (const Row& row : each) {
                        values.push_back(row.*field);
                    }
                    return Median(values);
                };
                std::printf("| %s | %s | %.0f | %.2f | %.2f | %.1f | %.0f |\n", call.c_str(),
                            target.name.c_str(), median(&Row::perSecond), median(&Row::p50),
                            median(&Row::p99), median(&Row::cpu), median(&Row::rss));
            }
        }
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "store_load: %s\n", failure.what());
        return 1;
    }
}
