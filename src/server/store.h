#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace zalvoria {

// What the database holds, as loaded at start. Times are Unix seconds.
struct StoredPlayer {
    uint64_t id = 0;
    std::string customIdHash;
    std::optional<std::string> displayName;
    int64_t created = 0;
    int64_t lastLogin = 0;
};

struct StoredStatistic {
    uint64_t player = 0;
    std::string name;
    int32_t value = 0;
    uint64_t reached = 0;
};

struct StoredTicket {
    std::string hash;
    uint64_t player = 0;
    int64_t expires = 0;
};

struct StoreSnapshot {
    std::vector<StoredPlayer> players;
    std::vector<StoredStatistic> statistics;
    std::vector<StoredTicket> tickets;
};

// The changes a call makes, applied in the order given.
struct AddPlayer {
    uint64_t id = 0;
    std::string customIdHash;
    int64_t created = 0;
};
struct RecordLogin {
    uint64_t player = 0;
    int64_t time = 0;
    std::string ticketHash;
    int64_t ticketExpires = 0;
};
struct SetDisplayName {
    uint64_t player = 0;
    std::string name;
    std::string nameKey;
};
struct SetStatistic {
    uint64_t player = 0;
    std::string name;
    int32_t value = 0;
    uint64_t reached = 0;
};
struct ForgetExpiredTickets {
    int64_t now = 0;
};
struct ForgetTicket {
    std::string hash;
};
using StoreWrite = std::variant<AddPlayer, RecordLogin, SetDisplayName, SetStatistic,
                                ForgetExpiredTickets, ForgetTicket>;

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The leaderboard's SQLite database: players (custom ids only as keyed hashes), display
// names, statistic values with the moment each was reached, and session tickets (only as
// hashes). Journal in WAL mode with synchronous=FULL, so a committed write is on disk before
// the call that made it is answered. Every statement is prepared once with bound parameters;
// no text from a request ever becomes SQL. Thread-safe (one connection behind a mutex).
class Store {
public:
    // Opens or creates the database at `path`. Throws StoreError with SQLite's message.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The server's hashing secret: made at the first start, the same ever after.
    std::string Secret();
    // Everything, with the tickets still valid at `now` (oldest first).
    StoreSnapshot Load(int64_t now);
    // All of `writes` in one transaction, or none: false (after a rollback) when any fails.
    bool Apply(const std::vector<StoreWrite>& writes);

private:
    void Execute(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    bool ApplyOne(const StoreWrite& write);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* addPlayer_ = nullptr;
    sqlite3_stmt* recordLogin_ = nullptr;
    sqlite3_stmt* addTicket_ = nullptr;
    sqlite3_stmt* setName_ = nullptr;
    sqlite3_stmt* setStatistic_ = nullptr;
    sqlite3_stmt* forgetTickets_ = nullptr;
    sqlite3_stmt* forgetTicket_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace zalvoria
