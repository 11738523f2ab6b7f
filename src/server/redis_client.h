#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;
struct redisReply;

namespace zalvoria {

// Where a shared Redis is: "redis://HOST:PORT" with an optional "/DB" (a database number).
struct RedisAddress {
    std::string host;
    int port = 6379;
    int database = 0;
    // Sent with AUTH on every new connection when set. Never part of the URL, which shows in
    // process lists and error messages.
    std::string password;
};
// nullopt when `url` is not of that form (also when it holds a "user:password@").
std::optional<RedisAddress> ParseRedisUrl(const std::string& url);

// A reply read from Redis: a view over hiredis's reply tree, owned by the root.
class RedisReply {
public:
    RedisReply() = default;
    explicit RedisReply(redisReply* root);

    bool IsNil() const;
    bool IsArray() const;
    // The text of a string or status reply; empty for others.
    std::string_view Text() const;
    long long Integer() const;
    size_t Size() const;
    // Element `i` of an array reply.
    RedisReply At(size_t i) const;

private:
    RedisReply(std::shared_ptr<redisReply> root, redisReply* node) : root_(root), node_(node) {}

    std::shared_ptr<redisReply> root_;
    redisReply* node_ = nullptr;
};

// A Lua script run on the server by its hash (EVALSHA), loaded again when the server lost it.
struct RedisScript {
    explicit RedisScript(std::string source);
    std::string source;
    std::string sha1;
};

// One connection to Redis, opened again when it broke. Not thread-safe: one caller at a time
// (RedisPool hands them out). Every failure (no connection, an error reply) throws StoreError;
// requests' texts only ever travel as separate arguments, never as command text.
class RedisClient {
public:
    explicit RedisClient(RedisAddress address);
    ~RedisClient();
    RedisClient(const RedisClient&) = delete;
    RedisClient& operator=(const RedisClient&) = delete;

    RedisReply Command(const std::vector<std::string>& arguments);
    RedisReply Run(const RedisScript& script, const std::vector<std::string>& arguments);

private:
    void Connect();
    RedisReply Send(const std::vector<std::string>& arguments);

    RedisAddress address_;
    redisContext* context_ = nullptr;
};

// Connections to one Redis, lent to one caller at a time; made as they are needed.
class RedisPool {
public:
    explicit RedisPool(RedisAddress address);

    class Lease {
    public:
        Lease(RedisPool& pool, std::unique_ptr<RedisClient> client)
            : pool_(pool), client_(std::move(client)) {}
        ~Lease() { pool_.Return(std::move(client_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        RedisClient* operator->() { return client_.get(); }
        RedisClient& operator*() { return *client_; }

    private:
        RedisPool& pool_;
        std::unique_ptr<RedisClient> client_;
    };

    Lease Borrow();
    const RedisAddress& address() const { return address_; }

private:
    void Return(std::unique_ptr<RedisClient> client);

    RedisAddress address_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<RedisClient>> idle_;
};

}  // namespace zalvoria
