/*
 * Carries Redis scripts over one non-blocking connection, matching replies to commands purely by
 * order. Run queues a command and posts a flush; Flush connects if the pipe is closed, otherwise
 * writes the whole queue at once and moves it to inFlight_. Read feeds the bytes that arrive to
 * the hiredis parser, and Take pairs each finished reply with the front of inFlight_. Errors and
 * timeouts go through Fail, which hands the reason to whatever was queued or in flight and bumps
 * generation_, so handlers still pending from that connection return without touching newer state.
 */
#include "server/redis_pipe.h"

#include <hiredis/hiredis.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

namespace zalvoria {
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Caps one socket read, not a reply: a longer reply is pieced together by the parser over several
// reads.
constexpr size_t kReadChunk = 64 * 1024;

thread_local std::shared_ptr<RedisPipe> currentPipe;

// Writes one length-prefixed string, so "hello" becomes $5, CRLF, hello, CRLF. The length counts
// bytes, so the text may itself hold line breaks or zero bytes.
void AppendBulk(std::string& out, std::string_view text) {
    out.push_back('$');
    out.append(std::to_string(text.size()));
    out.append("\r\n");
    out.append(text);
    out.append("\r\n");
}

}  // namespace

RedisPipe::RedisPipe(asio::any_io_executor executor, RedisAddress address)
    : executor_(executor),
      address_(std::move(address)),
      socket_(executor),
      resolver_(executor),
      watch_(executor),
      in_(kReadChunk) {}

// Pending handlers hold a shared_ptr to the pipe, so this cannot run while a read, write or timer
// is outstanding.
RedisPipe::~RedisPipe() {
    if (reader_ != nullptr) {
        redisReaderFree(reader_);
    }
}

void RedisPipe::Format(const Command& command, std::string& out) {
    if (command.script == nullptr) {
        out.push_back('*');
        out.append(std::to_string(command.arguments.size()));
        out.append("\r\n");
        for (const std::string& argument : command.arguments) {
            AppendBulk(out, argument);
        }
        return;
    }
    out.push_back('*');
    // The three extra items are the command name, the digest or source, and the key count: two
    // arguments give *5. The key count is 0, so a script finds all its arguments in ARGV and none
    // in KEYS.
    out.append(std::to_string(command.arguments.size() + 3));
    out.append("\r\n");
    AppendBulk(out, command.bySource ? "EVAL" : "EVALSHA");
    AppendBulk(out, command.bySource ? command.script->source : command.script->sha1);
    AppendBulk(out, "0");
    for (const std::string& argument : command.arguments) {
        AppendBulk(out, argument);
    }
}

// Keeps only a pointer to the script, which must therefore outlive the command, including a
// possible resend by source.
void RedisPipe::Run(const RedisScript& script, std::vector<std::string> arguments, Done done) {
    Command command;
    command.script = &script;
    command.arguments = std::move(arguments);
    command.done = std::move(done);
    queued_.push_back(std::move(command));
    FlushLater();
}

void RedisPipe::FlushLater() {
    if (flushPosted_) {
        return;
    }
    flushPosted_ = true;
    // After the rest of this turn, so that every call it reads goes out in the same write.
    asio::post(executor_, [self = shared_from_this()] {
        // Cleared before flushing, so a command queued from here on posts a flush of its own.
        self->flushPosted_ = false;
        self->Flush();
    });
}

void RedisPipe::Flush() {
    if (state_ == State::Closed) {
        // The queue stays where it is while connecting; the connect handler flushes it once the
        // socket is open.
        if (!queued_.empty()) {
            Connect();
        }
        return;
    }
    // One write at a time, because async_write reads from out_ until it completes. Commands that
    // arrive meanwhile wait for the write handler's own Flush.
    if (state_ != State::Open || writing_ || queued_.empty()) {
        return;
    }
    out_.clear();
    auto now = std::chrono::steady_clock::now();
    while (!queued_.empty()) {
        Command& command = queued_.front();
        Format(command, out_);
        command.sent = now;
        // Recorded before the write starts, since a reply can be handled before the write's
        // completion handler runs.
        inFlight_.push_back(std::move(command));
        queued_.pop_front();
    }
    writing_ = true;
    asio::async_write(socket_, asio::buffer(out_),
                      [self = shared_from_this(), generation = generation_](
                          const boost::system::error_code& error, size_t) {
                          if (generation != self->generation_) {
                              return;
                          }
                          self->writing_ = false;
                          if (error) {
                              self->Fail("Redis connection failed: " + error.message());
                              return;
                          }
                          self->Flush();
                      });
    Watch();
}

void RedisPipe::Connect() {
    state_ = State::Connecting;
    connectStarted_ = std::chrono::steady_clock::now();
    if (reader_ != nullptr) {
        redisReaderFree(reader_);
    }
    // A fresh parser, so half a reply left from the previous connection cannot be joined to the
    // new one's bytes.
    reader_ = redisReaderCreate();
    // The commands that set the connection up go first, before anything queued.
    std::deque<Command> setup;
    if (!address_.password.empty()) {
        setup.push_back({nullptr, {"AUTH", address_.password}, nullptr, false, {}});
    }
    if (address_.database != 0) {
        setup.push_back(
            {nullptr, {"SELECT", std::to_string(address_.database)}, nullptr, false, {}});
    }
    // Walked backwards because each push_front lands ahead of the last: SELECT goes in first, then
    // AUTH, giving AUTH, SELECT, then the waiting scripts.
    for (auto it = setup.rbegin(); it != setup.rend(); ++it) {
        queued_.push_front(std::move(*it));
    }
    Watch();
    resolver_.async_resolve(
        address_.host, std::to_string(address_.port),
        [self = shared_from_this(), generation = generation_](
            const boost::system::error_code& error, const tcp::resolver::results_type& found) {
            if (generation != self->generation_) {
                return;
            }
            if (error) {
                self->Fail("cannot reach Redis at " + self->address_.host + ": " + error.message());
                return;
            }
            asio::async_connect(
                self->socket_, found,
                [self, generation](const boost::system::error_code& failed, const tcp::endpoint&) {
                    if (generation != self->generation_) {
                        return;
                    }
                    if (failed) {
                        self->Fail("cannot reach Redis at " + self->address_.host + ":" +
                                   std::to_string(self->address_.port) + ": " + failed.message());
                        return;
                    }
                    boost::system::error_code ignored;
                    // Sends small writes at once instead of holding them for earlier
                    // acknowledgements; a failure to set it costs only latency.
                    self->socket_.set_option(tcp::no_delay(true), ignored);
                    self->state_ = State::Open;
                    self->Read();
                    self->Flush();
                });
        });
}

void RedisPipe::Read() {
    socket_.async_read_some(
        asio::buffer(in_), [self = shared_from_this(), generation = generation_](
                               const boost::system::error_code& error, size_t got) {
            if (generation != self->generation_) {
                return;
            }
            if (error) {
                self->Fail("Redis connection failed: " + error.message());
                return;
            }
            if (redisReaderFeed(self->reader_, self->in_.data(), got) != REDIS_OK) {
                self->Fail("Redis sent what is not a reply");
                return;
            }
            for (;;) {
                void* reply = nullptr;
                if (redisReaderGetReply(self->reader_, &reply) != REDIS_OK) {
                    self->Fail("Redis sent what is not a reply");
                    return;
                }
                // No complete reply is left in the buffer; the parser keeps any partial one for
                // the next read.
                if (reply == nullptr) {
                    break;
                }
                self->Take(static_cast<redisReply*>(reply));
                // Take may have failed the connection, or a callback may have closed it; the
                // remaining replies then have no commands to match.
                if (generation != self->generation_) {
                    return;
                }
            }
            self->Read();
        });
}

void RedisPipe::Take(redisReply* raw) {
    RedisReply reply(raw);
    if (inFlight_.empty()) {
        Fail("Redis sent a reply nobody asked for");
        return;
    }
    Command command = std::move(inFlight_.front());
    inFlight_.pop_front();
    bool error = raw->type == REDIS_REPLY_ERROR;
    std::string text = error ? std::string(raw->str, raw->len) : std::string();
    // Only setup commands lack a callback. Their replies come before those of the scripts behind
    // them, so a refusal fails those scripts with the real cause.
    if (!command.done) {
        if (error) {
            Fail("Redis refused the connection's setup: " + text);
        }
        return;
    }
    // NOSCRIPT means the script did not run, so sending it again cannot apply it twice. It rejoins
    // at the back of the queue, so scripts sent after it may run first. With bySource set, a
    // second error goes to the callback.
    if (error && command.script != nullptr && !command.bySource && text.rfind("NOSCRIPT", 0) == 0) {
        command.bySource = true;
        queued_.push_back(std::move(command));
        FlushLater();
        return;
    }
    RedisOutcome outcome{reply, error ? "Redis refused a command: " + text : std::string()};
    command.done(std::move(outcome));
}

// One timer loop covers both timeouts by checking every 500 ms, so a script's 5 second limit is
// noticed up to about half a second late. It keeps running while the connection is open, even when
// idle, and keeps the pipe alive until then.
void RedisPipe::Watch() {
    if (watching_) {
        return;
    }
    watching_ = true;
    watch_.expires_after(std::chrono::milliseconds(500));
    watch_.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
        self->watching_ = false;
        if (error) {
            return;
        }
        auto now = std::chrono::steady_clock::now();
        if (self->state_ == State::Connecting && now - self->connectStarted_ > kConnectTimeout) {
            self->Fail("Redis did not take the connection in time");
        } else if (!self->inFlight_.empty() &&
                   now - self->inFlight_.front().sent > kCommandTimeout) {
            self->Fail("Redis did not answer in time");
        }
        if (self->state_ != State::Closed || !self->inFlight_.empty()) {
            self->Watch();
        }
    });
}

void RedisPipe::Fail(const std::string& why) {
    ++generation_;
    state_ = State::Closed;
    writing_ = false;
    boost::system::error_code ignored;
    socket_.close(ignored);
    resolver_.cancel();
    // Both queues are emptied before any callback runs, so a callback may call Run: its command
    // lands in a clean queue and opens a new connection instead of being failed here.
    std::deque<Command> failed = std::move(inFlight_);
    inFlight_.clear();
    for (Command& command : queued_) {
        failed.push_back(std::move(command));
    }
    queued_.clear();
    for (Command& command : failed) {
        if (command.done) {
            command.done({RedisReply(), why});
        }
    }
}

RedisPipe* RedisPipe::Current() {
    return currentPipe.get();
}

// Setting the same pipe again leaves it open; replacing or clearing it closes the old one first,
// failing its waiting commands on this thread.
void RedisPipe::ServeThisThread(std::shared_ptr<RedisPipe> pipe) {
    if (currentPipe && currentPipe != pipe) {
        currentPipe->Close();
    }
    currentPipe = std::move(pipe);
}

void RedisPipe::Close() {
    Fail("the server is stopping");
    // Ends the timer wait at once, so its handler releases its hold on the pipe.
    watch_.cancel();
}

}  // namespace zalvoria
