#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/redis_client.h"

struct redisReader;

namespace zalvoria {

// The outcome of one script run through a RedisPipe: its reply, or why there is none
// (`failure` set: the connection failed, or Redis answered with an error).
struct RedisOutcome {
    RedisReply reply;
    std::string failure;
};

// One connection to Redis for one event loop, used without blocking it: scripts asked for in
// one turn of the loop go out together in one write, and their replies come back in order, so
// the calls of one turn cost Redis one read and one flush of its log. Each script runs by its
// digest (EVALSHA) and once more by its text when Redis does not know it (after a restart, or a
// SCRIPT FLUSH), which loads it again. A connection that fails fails the scripts it carried
// (they may or may not have run); the next script opens a new one, so a Redis that comes back
// is used again without a restart. A script unanswered for kCommandTimeout fails the
// connection. Every member runs on the loop's thread only.
class RedisPipe : public std::enable_shared_from_this<RedisPipe> {
public:
    using Done = std::function<void(RedisOutcome)>;
    static constexpr std::chrono::seconds kConnectTimeout{2};
    static constexpr std::chrono::seconds kCommandTimeout{5};

    RedisPipe(boost::asio::any_io_executor executor, RedisAddress address);
    ~RedisPipe();
    RedisPipe(const RedisPipe&) = delete;
    RedisPipe& operator=(const RedisPipe&) = delete;

    // `done` runs later on the loop with the outcome, never inside Run.
    void Run(const RedisScript& script, std::vector<std::string> arguments, Done done);
    // Fails what is waiting and closes the connection; later runs open a new one.
    void Close();

    // The pipe of the event loop running on this thread, set by the loop's thread before it
    // serves (and cleared, with nullptr, after); nullptr on any other thread.
    static RedisPipe* Current();
    static void ServeThisThread(std::shared_ptr<RedisPipe> pipe);

private:
    struct Command {
        const RedisScript* script = nullptr;
        std::vector<std::string> arguments;
        // Empty for the commands that set a new connection up (AUTH, SELECT).
        Done done;
        bool bySource = false;
        std::chrono::steady_clock::time_point sent;
    };
    enum class State { Closed, Connecting, Open };

    void FlushLater();
    void Flush();
    void Connect();
    void Read();
    void Watch();
    void Take(redisReply* reply);
    void Fail(const std::string& why);
    static void Format(const Command& command, std::string& out);

    boost::asio::any_io_executor executor_;
    RedisAddress address_;
    boost::asio::ip::tcp::socket socket_;
    boost::asio::ip::tcp::resolver resolver_;
    boost::asio::steady_timer watch_;
    State state_ = State::Closed;
    // Bumped when a connection goes, so the handlers of an old one do nothing.
    uint64_t generation_ = 0;
    std::chrono::steady_clock::time_point connectStarted_;
    bool flushPosted_ = false;
    bool writing_ = false;
    bool watching_ = false;
    std::deque<Command> queued_;
    std::deque<Command> inFlight_;
    std::string out_;
    std::vector<char> in_;
    redisReader* reader_ = nullptr;
};

}  // namespace zalvoria
