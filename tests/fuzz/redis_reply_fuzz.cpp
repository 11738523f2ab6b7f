// The leaderboard server's reading of what Redis answers: the input is the whole stream a
// stand-in for Redis on loopback sends back, once the server's first command has come, before it
// closes the connection (so it holds the replies to every command in turn, in Redis's protocol
// or anything else). Over it the Redis store starts and makes each of the game's calls. Besides
// not crashing (and no undefined behaviour):
// - a call is answered: with data, an error of the call or a fault of the store (the server
//   answers the last two as an error); nothing may escape;
// - an answer is a JSON object; a board's entries have 16-digit player ids and consecutive
//   positions from 0 or more.
// hiredis (0.14) makes room for an array's elements as soon as its header announces them, before
// any arrives; inputs that announce more than kMostElements are skipped, as what the server
// reads of a Redis that sends such is hiredis's business.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "fuzz_check.h"
#include "server/envelope.h"
#include "server/redis_leaderboard.h"
#include "server/store.h"

namespace zalvoria {
namespace {

// Stands in for Redis on a loopback port: the first connection gets `replies` as soon as it
// has sent something, then the end of the stream; later ones are closed at once.
class StandIn {
public:
    explicit StandIn(std::string replies) : replies_(std::move(replies)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        fuzz::Check(
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                ::listen(listener_, 8) == 0 &&
                ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0,
            "a loopback port can be had");
        port_ = ntohs(address.sin_port);
        serving_ = std::thread([this] { Serve(); });
    }
    ~StandIn() {
        stopping_ = true;
        serving_.join();
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    // Waits for `fd` to be readable for at most `ms`; libFuzzer's timers interrupt the wait.
    static bool Readable(int fd, int ms) {
        pollfd waiting{fd, POLLIN, 0};
        return ::poll(&waiting, 1, ms) > 0;
    }

    void Serve() {
        bool first = true;
        while (!stopping_) {
            if (!Readable(listener_, 10)) {
                continue;
            }
            int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                continue;
            }
            if (first) {
                first = false;
                char command[4096];
                if (Readable(connection, 2000) && ::read(connection, command, sizeof command) > 0) {
                    for (size_t sent = 0; sent < replies_.size();) {
                        ssize_t put = ::send(connection, replies_.data() + sent,
                                             replies_.size() - sent, MSG_NOSIGNAL);
                        if (put <= 0) {
                            break;
                        }
                        sent += static_cast<size_t>(put);
                    }
                }
                ::shutdown(connection, SHUT_WR);
                // Whatever else the client sends is read and dropped until it lets go.
                while (!stopping_ && Readable(connection, 10) &&
                       ::read(connection, command, sizeof command) > 0) {
                }
            }
            ::close(connection);
        }
    }

    const std::string replies_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread serving_;
};

constexpr unsigned long long kMostElements = 100'000;

// Whether `bytes` announce an array of more elements than kMostElements anywhere.
bool AnnouncesAHugeArray(std::string_view bytes) {
    for (size_t at = bytes.find('*'); at != std::string_view::npos; at = bytes.find('*', at + 1)) {
        unsigned long long count = 0;
        for (size_t digit = at + 1; digit < bytes.size() && bytes[digit] >= '0' &&
                                    bytes[digit] <= '9' && count <= kMostElements;
             ++digit) {
            count = count * 10 + static_cast<unsigned>(bytes[digit] - '0');
        }
        if (count > kMostElements) {
            return true;
        }
    }
    return false;
}

// The answer's data of a call that answered; checks what every answer must be.
void CheckAnswer(const CallResult& result, const char* call) {
    nlohmann::json data =
        nlohmann::json::parse(result.data.empty() ? "{}" : result.data, nullptr, false);
    fuzz::Check(data.is_object(), "an answer is a JSON object", call);
    if (!data.contains("Leaderboard")) {
        return;
    }
    const nlohmann::json& rows = data["Leaderboard"];
    fuzz::Check(rows.is_array(), "a board is a list", call);
    int64_t position = -1;
    for (const nlohmann::json& row : rows) {
        fuzz::Check(
            row["PlayFabId"].is_string() && row["PlayFabId"].get<std::string>().size() == 16,
            "an entry has a player id", call);
        fuzz::Check(row["StatValue"].is_number_integer(), "an entry has a value", call);
        int64_t at = row["Position"].get<int64_t>();
        fuzz::Check(at >= 0 && (position < 0 || at == position + 1),
                    "positions are consecutive from 0 or more", call);
        position = at;
    }
}

// Makes `call` whole through the store (off a serving loop, so it is answered before Whole
// returns); a refusal or a fault of the store is an answer too, anything thrown is not.
void Try(RedisLeaderboard& store, const char* name, WholeCall call) {
    call.address = "127.0.0.1";
    call.ticket = "ticket";
    CallResult result = store.Whole(call);
    fuzz::Check(result.later && result.later->Given(), "a call off the loop is answered at once",
                name);
    if (result.later->data()) {
        CheckAnswer(CallResult(*result.later->data()), name);
    }
}

WholeCall Call(CallKind kind, nlohmann::json body) {
    WholeCall call;
    call.kind = kind;
    call.body = std::move(body);
    return call;
}

}  // namespace
}  // namespace zalvoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    if (AnnouncesAHugeArray(fuzz::Text(data, size))) {
        return 0;
    }
    StandIn redis(std::string(fuzz::Text(data, size)));
    RedisAddress address;
    address.host = "127.0.0.1";
    address.port = redis.port();
    RedisPool pool(address);
    ServiceOptions options;
    options.accountLimit = 0;
    std::optional<RedisLeaderboard> store;
    try {
        store.emplace(pool, options, RedisCallLimits{});
    } catch (const StoreError&) {
        return 0;
    }
    const nlohmann::json login = {
        {"TitleId", "ZALV1"},
        {"CustomId", "device"},
        {"CreateAccount", true},
        {"InfoRequestParameters",
         {{"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowDisplayName", true}}}}}};
    Try(*store, "login", Call(CallKind::Login, login));
    Try(*store, "rename", Call(CallKind::Rename, {{"DisplayName", "Alice"}}));
    WholeCall update = Call(CallKind::UpdateStatistics, nlohmann::json::object());
    update.updates = {{"ExperienceTotalScore", 3}};
    update.updateId = "batch-1";
    Try(*store, "update", update);
    Try(*store, "page",
        Call(CallKind::Page, {{"StatisticName", "CompetitionHighScore"},
                              {"StartPosition", 0},
                              {"MaxResultsCount", 5}}));
    Try(*store, "around",
        Call(CallKind::AroundPlayer,
             {{"StatisticName", "CompetitionHighScore"}, {"MaxResultsCount", 5}}));
    return 0;
}
