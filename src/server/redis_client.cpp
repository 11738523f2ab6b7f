/*
 * Talks to Redis through hiredis, from parsing the address to lending out connections. Commands
 * and scripts end up in Send, which turns a lost connection or an error reply into StoreError. A
 * lost connection leaves the client without a context, and the next Command connects again before
 * sending. Replies are views that share ownership of one reply tree, and a pool lease gives its
 * client back when it is destroyed.
 */
#include "server/redis_client.h"

#include <hiredis/hiredis.h>
#include <openssl/sha.h>

#include <charconv>

#include "server/store.h"

namespace zalvoria {
namespace {

constexpr timeval kConnectTimeout{2, 0};
// A call waits this long for Redis before it fails (and the client hears of an error).
constexpr timeval kCommandTimeout{5, 0};

std::string LowerHex(const unsigned char* bytes, size_t size) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        out.push_back(kHex[bytes[i] >> 4]);
        out.push_back(kHex[bytes[i] & 0x0F]);
    }
    return out;
}

// The whole text must be the number: from_chars stops at the x of "63x", and the check of `end`
// refuses it. `number` may have been written even when the result is false.
bool ParseNumber(std::string_view text, int low, int high, int& number) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number >= low &&
           number <= high;
}

}  // namespace

std::optional<RedisAddress> ParseRedisUrl(const std::string& url) {
    constexpr std::string_view kScheme = "redis://";
    std::string_view rest(url);
    if (rest.substr(0, kScheme.size()) != kScheme) {
        return std::nullopt;
    }
    rest.remove_prefix(kScheme.size());
    if (rest.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    RedisAddress address;
    size_t slash = rest.find('/');
    if (slash != std::string_view::npos) {
        if (!ParseNumber(rest.substr(slash + 1), 0, 1 << 20, address.database)) {
            return std::nullopt;
        }
        rest = rest.substr(0, slash);
    }
    size_t colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !ParseNumber(rest.substr(colon + 1), 1, 65535, address.port)) {
        return std::nullopt;
    }
    address.host = std::string(rest.substr(0, colon));
    return address;
}

RedisReply::RedisReply(redisReply* root)
    : root_(root, [](redisReply* reply) { freeReplyObject(reply); }), node_(root) {}

bool RedisReply::IsNil() const {
    return node_ == nullptr || node_->type == REDIS_REPLY_NIL;
}

bool RedisReply::IsArray() const {
    return node_ != nullptr && node_->type == REDIS_REPLY_ARRAY;
}

// The view points into the reply tree, so it is valid only while some RedisReply with the same
// root lives.
std::string_view RedisReply::Text() const {
    if (node_ == nullptr ||
        (node_->type != REDIS_REPLY_STRING && node_->type != REDIS_REPLY_STATUS)) {
        return {};
    }
    return std::string_view(node_->str, node_->len);
}

long long RedisReply::Integer() const {
    if (node_ == nullptr) {
        return 0;
    }
    if (node_->type == REDIS_REPLY_INTEGER) {
        return node_->integer;
    }
    // Redis returns stored hash values as text, so digits are read here too; text that does not
    // start with a number gives 0.
    long long number = 0;
    std::string_view text = Text();
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

size_t RedisReply::Size() const {
    return IsArray() ? node_->elements : 0;
}

RedisReply RedisReply::At(size_t i) const {
    if (i >= Size()) {
        // An index past the end gives a nil view, so callers can read an element without checking
        // the size.
        return RedisReply(root_, nullptr);
    }
    // Sharing the root keeps the element valid after the array's own view is gone.
    return RedisReply(root_, node_->element[i]);
}

// Redis names a script by the SHA-1 of its exact text, so the hash is known without asking the
// server.
RedisScript::RedisScript(std::string text) : source(std::move(text)) {
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(source.data()), source.size(), digest);
    sha1 = LowerHex(digest, sizeof digest);
}

RedisClient::RedisClient(RedisAddress address) : address_(std::move(address)) {
    Connect();
}

RedisClient::~RedisClient() {
    if (context_ != nullptr) {
        redisFree(context_);
    }
}

void RedisClient::Connect() {
    if (context_ != nullptr) {
        redisFree(context_);
        context_ = nullptr;
    }
    context_ = redisConnectWithTimeout(address_.host.c_str(), address_.port, kConnectTimeout);
    // hiredis can return a context that carries an error; it still has to be freed, after its
    // message has been copied.
    if (context_ == nullptr || context_->err != 0) {
        std::string why = context_ != nullptr ? context_->errstr : "out of memory";
        if (context_ != nullptr) {
            redisFree(context_);
            context_ = nullptr;
        }
        throw StoreError("cannot reach Redis at " + address_.host + ":" +
                         std::to_string(address_.port) + ": " + why);
    }
    redisSetTimeout(context_, kCommandTimeout);
    try {
        // AUTH goes first because a server that wants a password refuses SELECT before it.
        if (!address_.password.empty()) {
            Send({"AUTH", address_.password});
        }
        // New connections start in database 0, so only another one has to be selected.
        if (address_.database != 0) {
            Send({"SELECT", std::to_string(address_.database)});
        }
    } catch (const StoreError&) {
        // A connection half set up is not kept: the next command starts again.
        if (context_ != nullptr) {
            // Still open when Redis answered with an error; Send has already freed it when the
            // connection failed.
            redisFree(context_);
            context_ = nullptr;
        }
        throw;
    }
}

// Needs an open context. The lengths travel beside the pointers, so arguments may hold spaces and
// zero bytes, and `arguments` must outlive the call.
RedisReply RedisClient::Send(const std::vector<std::string>& arguments) {
    std::vector<const char*> texts;
    std::vector<size_t> lengths;
    texts.reserve(arguments.size());
    lengths.reserve(arguments.size());
    for (const std::string& argument : arguments) {
        texts.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(texts.size()), texts.data(), lengths.data()));
    if (reply == nullptr) {
        std::string why = context_->errstr;
        // The connection is unusable now; the next command opens a new one.
        redisFree(context_);
        context_ = nullptr;
        throw StoreError("Redis connection failed: " + why);
    }
    // Owned before its type is checked, so the throw below frees it too.
    RedisReply owned(reply);
    if (reply->type == REDIS_REPLY_ERROR) {
        throw StoreError("Redis refused a command: " + std::string(reply->str, reply->len));
    }
    return owned;
}

RedisReply RedisClient::Command(const std::vector<std::string>& arguments) {
    if (context_ == nullptr) {
        Connect();
    }
    return Send(arguments);
}

RedisReply RedisClient::Run(const RedisScript& script, const std::vector<std::string>& arguments) {
    // The "0" says that no key names follow, so the script finds all arguments in ARGV.
    std::vector<std::string> call = {"EVALSHA", script.sha1, "0"};
    call.insert(call.end(), arguments.begin(), arguments.end());
    try {
        return Command(call);
    } catch (const StoreError& failure) {
        // Only NOSCRIPT is retried, since then nothing ran. After a lost connection the script may
        // have run, and a second run could apply its change twice.
        if (std::string_view(failure.what()).find("NOSCRIPT") == std::string_view::npos) {
            throw;
        }
    }
    // EVAL also caches the script, so later calls succeed by hash again.
    call[0] = "EVAL";
    call[1] = script.source;
    return Command(call);
}

RedisPool::RedisPool(RedisAddress address) : address_(std::move(address)) {}

RedisPool::Lease RedisPool::Borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            std::unique_ptr<RedisClient> client = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(client));
        }
    }
    // Connecting happens after the lock is released, so a slow connection does not hold up other
    // callers.
    return Lease(*this, std::make_unique<RedisClient>(address_));
}

// A client whose connection broke comes back as well; it reconnects at its next command.
void RedisPool::Return(std::unique_ptr<RedisClient> client) {
    std::lock_guard lock(mutex_);
    idle_.push_back(std::move(client));
}

}  // namespace zalvoria
