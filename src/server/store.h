#pragma once

#include <sqlite3.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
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
    // The name's NameKey and LookKey, when it has one.
    std::string nameKey;
    std::string lookKey;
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

// An update id a player's update carried (see update_ids.h).
struct StoredUpdateId {
    uint64_t player = 0;
    uint64_t sequence = 0;
    std::string id;
};

struct StoreSnapshot {
    std::vector<StoredPlayer> players;
    std::vector<StoredStatistic> statistics;
    std::vector<StoredTicket> tickets;
    // In order of player, then sequence.
    std::vector<StoredUpdateId> updateIds;
};

// Store::Read hands each row over as it reads it, one at a time (each view lasts for the call).
struct StoreRows {
    // When set, called before the first player with how many players there are (and before the
    // first statistic, on its thread, with how many statistics), to make room for them.
    std::function<void(size_t)> playerCount;
    std::function<void(size_t)> statisticCount;
    std::function<void(const StoredPlayer&)> player;
    std::function<void(const StoredStatistic&)> statistic;
    std::function<void(const StoredTicket&)> ticket;
    std::function<void(const StoredUpdateId&)> updateId;
    // The statistics are read on a thread of their own, through a connection of their own, side
    // by side with the rest: `statistic` is called on that thread (never at once with itself),
    // and then `statisticsRead`, when set, after the last statistic. The others are called on
    // the thread that called Read.
    std::function<void()> statisticsRead;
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
    std::string lookKey;
};
struct SetStatistic {
    uint64_t player = 0;
    std::string name;
    int32_t value = 0;
    uint64_t reached = 0;
};
// Remembers an applied update's id in its player's window, in place of the one kept in the
// same slot.
struct RememberUpdateId {
    uint64_t player = 0;
    uint64_t sequence = 0;
    std::string id;
};
struct ForgetExpiredTickets {
    int64_t now = 0;
};
struct ForgetTicket {
    std::string hash;
};
using StoreWrite = std::variant<AddPlayer, RecordLogin, SetDisplayName, SetStatistic,
                                RememberUpdateId, ForgetExpiredTickets, ForgetTicket>;

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The leaderboard's SQLite database: players (custom ids only as keyed hashes), display
// names, statistic values with the moment each was reached, each player's window of applied
// update ids, and session tickets (only as hashes). Journal in WAL mode. A write is made durable in
// two steps, so that the flush of one group of transactions can run while the next group is
// committed: Commit appends a transaction to the log, Sync flushes the log to disk (what
// synchronous=FULL would do at the end of each commit). A call is answered only after both. Every
// statement is prepared once with bound parameters; no text from a request ever becomes SQL.
// Thread-safe (one connection behind a mutex; Sync takes no lock the committing thread holds).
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
    // The same, each row handed to `rows` as it is read, in one pass over each table (the
    // statistics on a thread of their own: see StoreRows).
    void Read(int64_t now, const StoreRows& rows);
    // All of `writes` in one transaction, or none: false (after a rollback) when any fails.
    // Later transactions and Load see it; it is durable only after the next Sync.
    bool Commit(const std::vector<StoreWrite>& writes);
    // Flushes every transaction committed before the call to disk. A failed flush may have lost
    // part of the log that later transactions build on, so from then on every Commit and Sync
    // fails (the process must restart, recovering what reached the disk).
    //
    // Two flushes may run at once, each through its own handle on the log (0 or 1): the system
    // reports a failed write to the disk once to each handle, so both flushes that cover it
    // hear of it, never only the one that happens to ask first.
    static constexpr size_t kLogHandles = 2;
    bool Sync(size_t handle = 0);
    // Commit, then Sync.
    bool Apply(const std::vector<StoreWrite>& writes);

private:
    void Execute(const char* sql);
    // Read's players, tickets and update ids, through `db_`.
    void ReadPlayers(int64_t now, const StoreRows& rows);
    // Gives the names stored before look-alike keys were kept theirs, once.
    void AddLookKeys();
    void OpenLogForSync();
    void PrepareLogSpace(const char* log);
    sqlite3_stmt* Prepare(const char* sql);
    bool Run(sqlite3_stmt* statement);
    bool ApplyOne(const StoreWrite& write);
    // Stops every later Commit and Sync, saying why (once, by whichever failure came first).
    void StopWrites(const std::string& why);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    // The write-ahead log, opened again for flushing it without the connection's lock.
    std::array<int, kLogHandles> logFiles_{-1, -1};
    std::atomic<bool> broken_{false};
    sqlite3_stmt* addPlayer_ = nullptr;
    sqlite3_stmt* recordLogin_ = nullptr;
    sqlite3_stmt* addTicket_ = nullptr;
    sqlite3_stmt* setName_ = nullptr;
    sqlite3_stmt* updateStatistic_ = nullptr;
    sqlite3_stmt* setStatistic_ = nullptr;
    sqlite3_stmt* replaceUpdateId_ = nullptr;
    sqlite3_stmt* rememberUpdateId_ = nullptr;
    sqlite3_stmt* forgetTickets_ = nullptr;
    sqlite3_stmt* forgetTicket_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
};

}  // namespace zalvoria
