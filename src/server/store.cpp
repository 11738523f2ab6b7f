#include "server/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/display_name.h"
#include "server/gathered_log_writes.h"
#include "server/secure_random.h"
#include "server/update_ids.h"

namespace zalvoria {
namespace {

constexpr size_t kSecretBytes = 32;
// SQLite's cache of pages (KiB) for the writes (see the pragma below), and while Read runs.
constexpr int kCacheKiB = 65536;
constexpr int kReadingCacheKiB = 1024;
// See the checkpoint pragma below.
constexpr int64_t kPagesBetweenCheckpoints = 16384;
// The log's header, and each page's frame header in it.
constexpr int64_t kLogHeaderBytes = 32;
constexpr int64_t kFrameHeaderBytes = 24;

// Ids are unsigned 64-bit numbers; SQLite keeps signed ones. The cast is a bijection.
int64_t AsColumn(uint64_t id) {
    return static_cast<int64_t>(id);
}
uint64_t FromColumn(int64_t column) {
    return static_cast<uint64_t>(column);
}

void BindBlob(sqlite3_stmt* statement, int index, const std::string& bytes) {
    sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

std::string ColumnBytes(sqlite3_stmt* statement, int index) {
    const void* data = sqlite3_column_blob(statement, index);
    int size = sqlite3_column_bytes(statement, index);
    return data == nullptr ? std::string() : std::string(static_cast<const char*>(data), size);
}

sqlite3_stmt* PrepareOn(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        throw StoreError(std::string("database statement failed: ") + sqlite3_errmsg(db));
    }
    return statement;
}

// Finalizes a statement made for one use when it goes out of scope.
struct OneShot {
    sqlite3_stmt* statement = nullptr;
    ~OneShot() { sqlite3_finalize(statement); }
};

}  // namespace

Store::Store(const std::string& path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, GatheredLogWritesLayer()) != SQLITE_OK) {
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    // Small pages for a new database (an existing one keeps its own): each committed update
    // writes its whole page to the log before the flush, and updates of different players
    // rarely share a page, so the bytes flushed per group commit shrink with the page.
    Execute("PRAGMA page_size=1024");
    Execute("PRAGMA journal_mode=WAL");
    // The log is flushed by Sync, on another thread, before any call is answered; SQLite still
    // flushes it before each checkpoint and the database file after one.
    Execute("PRAGMA synchronous=NORMAL");
    // The boards live in memory; the database is only written. A cache that holds its pages
    // spares each write a read from the file.
    Execute(("PRAGMA cache_size=-" + std::to_string(kCacheKiB)).c_str());
    // A checkpoint stalls the commits behind it for two flushes; a longer log between them
    // makes them rarer, and pages updated again meanwhile are copied only once.
    Execute(("PRAGMA wal_autocheckpoint=" + std::to_string(kPagesBetweenCheckpoints)).c_str());
    Execute(
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value BLOB NOT NULL);"
        "CREATE TABLE IF NOT EXISTS players("
        "  id INTEGER PRIMARY KEY,"
        "  custom_id_hash BLOB NOT NULL UNIQUE,"
        "  display_name TEXT,"
        "  name_key TEXT UNIQUE,"
        "  created INTEGER NOT NULL,"
        "  last_login INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS statistics("
        "  player INTEGER NOT NULL,"
        "  name TEXT NOT NULL,"
        "  value INTEGER NOT NULL,"
        "  reached INTEGER NOT NULL,"
        "  PRIMARY KEY(player, name)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS update_ids("
        "  player INTEGER NOT NULL,"
        "  slot INTEGER NOT NULL,"
        "  sequence INTEGER NOT NULL,"
        "  id TEXT NOT NULL,"
        "  PRIMARY KEY(player, slot)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS tickets("
        "  hash BLOB PRIMARY KEY,"
        "  player INTEGER NOT NULL,"
        "  expires INTEGER NOT NULL) WITHOUT ROWID;");
    addPlayer_ = Prepare(
        "INSERT INTO players(id, custom_id_hash, created, last_login) VALUES(?1, ?2, ?3, ?3)");
    recordLogin_ = Prepare("UPDATE players SET last_login = ?2 WHERE id = ?1");
    addTicket_ =
        Prepare("INSERT OR REPLACE INTO tickets(hash, player, expires) VALUES(?1, ?2, ?3)");
    AddLookKeys();
    setName_ =
        Prepare("UPDATE players SET display_name = ?2, name_key = ?3, look_key = ?4 WHERE id = ?1");
    // A statistic is mostly there already: it is updated in place, and added only when the
    // update found no row.
    updateStatistic_ =
        Prepare("UPDATE statistics SET value = ?3, reached = ?4 WHERE player = ?1 AND name = ?2");
    setStatistic_ = Prepare(
        "INSERT INTO statistics(player, name, value, reached) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(player, name) DO UPDATE SET value = excluded.value, "
        "reached = excluded.reached");
    // Once a player's window is full, each id takes the place of one there: updated in place,
    // like a statistic, and added only while the window fills.
    replaceUpdateId_ =
        Prepare("UPDATE update_ids SET sequence = ?3, id = ?4 WHERE player = ?1 AND slot = ?2");
    rememberUpdateId_ =
        Prepare("INSERT INTO update_ids(player, slot, sequence, id) VALUES(?1, ?2, ?3, ?4)");
    forgetTickets_ = Prepare("DELETE FROM tickets WHERE expires <= ?1");
    forgetTicket_ = Prepare("DELETE FROM tickets WHERE hash = ?1");
    OpenLogForSync();
    begin_ = Prepare("BEGIN IMMEDIATE");
    commit_ = Prepare("COMMIT");
    rollback_ = Prepare("ROLLBACK");
}

Store::~Store() {
    for (sqlite3_stmt* statement :
         {addPlayer_, recordLogin_, addTicket_, setName_, updateStatistic_, setStatistic_,
          replaceUpdateId_, rememberUpdateId_, forgetTickets_, forgetTicket_, begin_, commit_,
          rollback_}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
    for (int file : logFiles_) {
        if (file >= 0) {
            ::close(file);
        }
    }
}

void Store::OpenLogForSync() {
    // The schema step above has read the database, so SQLite has opened (or made) its log.
    const char* log = sqlite3_filename_wal(sqlite3_db_filename(db_, "main"));
    for (int& file : logFiles_) {
        file = log == nullptr ? -1 : ::open(log, O_RDONLY | O_CLOEXEC);
        if (file < 0) {
            throw StoreError(std::string("cannot open the database's log: ") +
                             (log == nullptr ? "none" : std::strerror(errno)));
        }
    }
    PrepareLogSpace(log);
    // A new log's name must reach the disk too before anything in it counts as durable.
    std::filesystem::path folder = std::filesystem::absolute(log).parent_path();
    int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    bool synced = directory >= 0 && ::fsync(directory) == 0;
    if (directory >= 0) {
        ::close(directory);
    }
    if (!synced) {
        throw StoreError("cannot flush the database's folder: " + folder.string());
    }
}

void Store::PrepareLogSpace(const char* log) {
    // Between checkpoints the log grows to about this size, then starts again from its
    // beginning. A flush of a growing file must also write its new size to the file system's
    // journal, which makes it twice as slow as one of a file whose blocks are already written;
    // so the log is given its whole size at the start, in zeros. SQLite reads a log only up to
    // its last valid frame, so they are never taken for writes, and a log that is already as
    // large (as one left by a crash) is not touched. The room is a speed-up only: a disk that
    // cannot give it (full, or a file size limit) gets its zeros taken back, says so in one line,
    // and the log grows as it goes instead.
    OneShot size{Prepare("PRAGMA page_size")};
    int64_t pageBytes =
        sqlite3_step(size.statement) == SQLITE_ROW ? sqlite3_column_int64(size.statement, 0) : 4096;
    const int64_t wanted =
        kLogHeaderBytes + (kPagesBetweenCheckpoints + 1024) * (pageBytes + kFrameHeaderBytes);
    int file = ::open(log, O_WRONLY | O_CLOEXEC);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) {
        if (file >= 0) {
            ::close(file);
        }
        throw StoreError(std::string("cannot open the database's log: ") + std::strerror(errno));
    }
    const std::vector<char> zeros(1 << 20, 0);
    bool written = true;
    for (int64_t at = status.st_size; written && at < wanted;) {
        size_t piece = static_cast<size_t>(std::min<int64_t>(wanted - at, zeros.size()));
        ssize_t put = ::pwrite(file, zeros.data(), piece, at);
        written = put > 0;
        at += written ? put : 0;
    }
    written = written && ::fdatasync(file) == 0;
    if (!written) {
        const int failure = errno;
        // Nothing of SQLite's is past the old end yet: only zeros are taken back.
        const bool back = ::ftruncate(file, status.st_size) == 0 && ::fdatasync(file) == 0;
        std::fprintf(stderr, "the database's log grows as it goes: no room for it ahead (%s)%s\n",
                     std::strerror(failure), back ? "" : ", and its zeros stay");
    }
    ::close(file);
}

void Store::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("database set-up failed: " + message);
    }
}

sqlite3_stmt* Store::Prepare(const char* sql) {
    return PrepareOn(db_, sql);
}

bool Store::Run(sqlite3_stmt* statement) {
    int result = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return result == SQLITE_DONE || result == SQLITE_ROW;
}

std::string Store::Secret() {
    std::lock_guard lock(mutex_);
    OneShot read{Prepare("SELECT value FROM meta WHERE key = 'hash_secret'")};
    if (sqlite3_step(read.statement) == SQLITE_ROW) {
        std::string secret = ColumnBytes(read.statement, 0);
        if (secret.size() == kSecretBytes) {
            return secret;
        }
        throw StoreError("the stored hashing secret is damaged");
    }
    std::string secret = SecureRandomBytes(kSecretBytes);
    OneShot write{Prepare("INSERT INTO meta(key, value) VALUES('hash_secret', ?1)")};
    BindBlob(write.statement, 1, secret);
    if (sqlite3_step(write.statement) != SQLITE_DONE) {
        throw StoreError(std::string("cannot store the hashing secret: ") + sqlite3_errmsg(db_));
    }
    return secret;
}

void Store::AddLookKeys() {
    bool kept = false;
    {
        OneShot columns{
            Prepare("SELECT 1 FROM pragma_table_info('players') WHERE name = 'look_key'")};
        kept = sqlite3_step(columns.statement) == SQLITE_ROW;
    }
    if (kept) {
        return;
    }
    Execute("BEGIN IMMEDIATE");
    Execute("ALTER TABLE players ADD COLUMN look_key TEXT");
    std::vector<std::pair<int64_t, std::string>> looks;
    {
        OneShot named{
            Prepare("SELECT id, display_name FROM players WHERE display_name IS NOT NULL")};
        while (sqlite3_step(named.statement) == SQLITE_ROW) {
            looks.emplace_back(
                sqlite3_column_int64(named.statement, 0),
                LookKey(reinterpret_cast<const char*>(sqlite3_column_text(named.statement, 1))));
        }
    }
    {
        OneShot set{Prepare("UPDATE players SET look_key = ?2 WHERE id = ?1")};
        for (const auto& [id, look] : looks) {
            sqlite3_bind_int64(set.statement, 1, id);
            BindText(set.statement, 2, look);
            if (!Run(set.statement)) {
                Execute("ROLLBACK");
                throw StoreError(std::string("cannot store look-alike keys: ") +
                                 sqlite3_errmsg(db_));
            }
        }
    }
    Execute("COMMIT");
}

StoreSnapshot Store::Load(int64_t now) {
    StoreSnapshot snapshot;
    StoreRows rows;
    rows.player = [&](const StoredPlayer& player) { snapshot.players.push_back(player); };
    rows.statistic = [&](const StoredStatistic& statistic) {
        snapshot.statistics.push_back(statistic);
    };
    rows.ticket = [&](const StoredTicket& ticket) { snapshot.tickets.push_back(ticket); };
    rows.updateId = [&](const StoredUpdateId& id) { snapshot.updateIds.push_back(id); };
    Read(now, rows);
    return snapshot;
}

namespace {

// The number `sql` counts, handed to `count` when it is set. (SQLite counts a table from
// its smallest index, quickly.)
void CountRows(sqlite3* db, const char* sql, const std::function<void(size_t)>& count) {
    if (!count) {
        return;
    }
    OneShot counting{PrepareOn(db, sql)};
    if (sqlite3_step(counting.statement) == SQLITE_ROW) {
        count(
            static_cast<size_t>(std::max<int64_t>(0, sqlite3_column_int64(counting.statement, 0))));
    }
}

// The statistics, each handed to `rows` as it is read, then `statisticsRead`.
void ReadStatistics(sqlite3* db, const StoreRows& rows) {
    CountRows(db, "SELECT count(*) FROM statistics", rows.statisticCount);
    OneShot statistics{PrepareOn(db, "SELECT player, name, value, reached FROM statistics")};
    StoredStatistic statistic;
    while (sqlite3_step(statistics.statement) == SQLITE_ROW) {
        statistic.player = FromColumn(sqlite3_column_int64(statistics.statement, 0));
        const unsigned char* name = sqlite3_column_text(statistics.statement, 1);
        int length = sqlite3_column_bytes(statistics.statement, 1);
        statistic.name.assign(reinterpret_cast<const char*>(name), static_cast<size_t>(length));
        statistic.value = static_cast<int32_t>(sqlite3_column_int64(statistics.statement, 2));
        statistic.reached = FromColumn(sqlite3_column_int64(statistics.statement, 3));
        rows.statistic(statistic);
    }
    if (rows.statisticsRead) {
        rows.statisticsRead();
    }
}

// Sets `into` to a text column's value without a new allocation once it has the room.
void AssignText(std::string& into, sqlite3_stmt* statement, int column) {
    const unsigned char* value = sqlite3_column_text(statement, column);
    int length = sqlite3_column_bytes(statement, column);
    if (value == nullptr) {
        into.clear();
    } else {
        into.assign(reinterpret_cast<const char*>(value), static_cast<size_t>(length));
    }
}

}  // namespace

void Store::Read(int64_t now, const StoreRows& rows) {
    // The lock keeps every commit out until both parts are read, so they read the same state.
    std::lock_guard lock(mutex_);
    // A connection of the statistics' own, on the same file; a database without a file (made
    // in memory), or one that cannot be opened twice, is read through this one, after the rest.
    sqlite3* statisticsDb = nullptr;
    const char* file = sqlite3_db_filename(db_, "main");
    if (file != nullptr && *file != '\0' &&
        sqlite3_open_v2(file, &statisticsDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        GatheredLogWritesLayer()) != SQLITE_OK) {
        sqlite3_close(statisticsDb);
        statisticsDb = nullptr;
    }
    // A read of every table once gains nothing from a large cache of pages, which would only
    // hold what it read (for good, on the writing connection); so both read through a small one.
    const std::string smallCache = "PRAGMA cache_size=-" + std::to_string(kReadingCacheKiB);
    if (statisticsDb != nullptr) {
        sqlite3_exec(statisticsDb, smallCache.c_str(), nullptr, nullptr, nullptr);
    }
    Execute(smallCache.c_str());
    std::exception_ptr statisticsFailure;
    std::thread statisticsReader;
    if (statisticsDb != nullptr) {
        statisticsReader = std::thread([&] {
            try {
                ReadStatistics(statisticsDb, rows);
            } catch (...) {
                statisticsFailure = std::current_exception();
            }
        });
    }
    std::exception_ptr failure;
    try {
        ReadPlayers(now, rows);
    } catch (...) {
        failure = std::current_exception();
    }
    if (statisticsReader.joinable()) {
        statisticsReader.join();
        sqlite3_close(statisticsDb);
    } else if (!failure) {
        try {
            ReadStatistics(db_, rows);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    Execute(("PRAGMA cache_size=-" + std::to_string(kCacheKiB)).c_str());
    if (failure || statisticsFailure) {
        std::rethrow_exception(failure ? failure : statisticsFailure);
    }
}

void Store::ReadPlayers(int64_t now, const StoreRows& rows) {
    CountRows(db_, "SELECT count(*) FROM players", rows.playerCount);
    OneShot players{
        Prepare("SELECT id, custom_id_hash, display_name, name_key, look_key, created, last_login "
                "FROM players")};
    StoredPlayer player;
    // Kept apart from `player` so its room is kept between rows without a name.
    std::string name;
    while (sqlite3_step(players.statement) == SQLITE_ROW) {
        player.id = FromColumn(sqlite3_column_int64(players.statement, 0));
        const void* hash = sqlite3_column_blob(players.statement, 1);
        player.customIdHash.assign(hash == nullptr ? "" : static_cast<const char*>(hash),
                                   static_cast<size_t>(sqlite3_column_bytes(players.statement, 1)));
        if (sqlite3_column_type(players.statement, 2) != SQLITE_NULL) {
            if (player.displayName) {
                name = std::move(*player.displayName);
            }
            AssignText(name, players.statement, 2);
            player.displayName = std::move(name);
            AssignText(player.nameKey, players.statement, 3);
            AssignText(player.lookKey, players.statement, 4);
            // A name stored without its keys (by hand, say) gets them made.
            if (player.nameKey.empty()) {
                player.nameKey = NameKey(*player.displayName);
            }
            if (player.lookKey.empty()) {
                player.lookKey = LookKey(*player.displayName);
            }
        } else {
            if (player.displayName) {
                name = std::move(*player.displayName);
                player.displayName.reset();
            }
            player.nameKey.clear();
            player.lookKey.clear();
        }
        player.created = sqlite3_column_int64(players.statement, 5);
        player.lastLogin = sqlite3_column_int64(players.statement, 6);
        rows.player(player);
    }
    OneShot tickets{
        Prepare("SELECT hash, player, expires FROM tickets WHERE expires > ?1 ORDER BY expires")};
    sqlite3_bind_int64(tickets.statement, 1, now);
    StoredTicket ticket;
    while (sqlite3_step(tickets.statement) == SQLITE_ROW) {
        ticket.hash = ColumnBytes(tickets.statement, 0);
        ticket.player = FromColumn(sqlite3_column_int64(tickets.statement, 1));
        ticket.expires = sqlite3_column_int64(tickets.statement, 2);
        rows.ticket(ticket);
    }
    OneShot updateIds{
        Prepare("SELECT player, sequence, id FROM update_ids ORDER BY player, sequence")};
    StoredUpdateId remembered;
    while (sqlite3_step(updateIds.statement) == SQLITE_ROW) {
        remembered.player = FromColumn(sqlite3_column_int64(updateIds.statement, 0));
        remembered.sequence = FromColumn(sqlite3_column_int64(updateIds.statement, 1));
        AssignText(remembered.id, updateIds.statement, 2);
        rows.updateId(remembered);
    }
}

bool Store::ApplyOne(const StoreWrite& write) {
    if (const auto* add = std::get_if<AddPlayer>(&write)) {
        sqlite3_bind_int64(addPlayer_, 1, AsColumn(add->id));
        BindBlob(addPlayer_, 2, add->customIdHash);
        sqlite3_bind_int64(addPlayer_, 3, add->created);
        return Run(addPlayer_);
    }
    if (const auto* login = std::get_if<RecordLogin>(&write)) {
        sqlite3_bind_int64(recordLogin_, 1, AsColumn(login->player));
        sqlite3_bind_int64(recordLogin_, 2, login->time);
        if (!Run(recordLogin_)) {
            return false;
        }
        BindBlob(addTicket_, 1, login->ticketHash);
        sqlite3_bind_int64(addTicket_, 2, AsColumn(login->player));
        sqlite3_bind_int64(addTicket_, 3, login->ticketExpires);
        return Run(addTicket_);
    }
    if (const auto* name = std::get_if<SetDisplayName>(&write)) {
        sqlite3_bind_int64(setName_, 1, AsColumn(name->player));
        BindText(setName_, 2, name->name);
        BindText(setName_, 3, name->nameKey);
        BindText(setName_, 4, name->lookKey);
        return Run(setName_);
    }
    if (const auto* statistic = std::get_if<SetStatistic>(&write)) {
        for (sqlite3_stmt* statement : {updateStatistic_, setStatistic_}) {
            sqlite3_bind_int64(statement, 1, AsColumn(statistic->player));
            sqlite3_bind_text(statement, 2, statistic->name.data(),
                              static_cast<int>(statistic->name.size()), SQLITE_STATIC);
            sqlite3_bind_int64(statement, 3, statistic->value);
            sqlite3_bind_int64(statement, 4, AsColumn(statistic->reached));
            if (!Run(statement)) {
                return false;
            }
            if (statement == updateStatistic_ && sqlite3_changes(db_) > 0) {
                return true;
            }
        }
        return true;
    }
    if (const auto* remembered = std::get_if<RememberUpdateId>(&write)) {
        for (sqlite3_stmt* statement : {replaceUpdateId_, rememberUpdateId_}) {
            sqlite3_bind_int64(statement, 1, AsColumn(remembered->player));
            sqlite3_bind_int64(statement, 2,
                               static_cast<int64_t>(remembered->sequence % kRememberedUpdateIds));
            sqlite3_bind_int64(statement, 3, AsColumn(remembered->sequence));
            sqlite3_bind_text(statement, 4, remembered->id.data(),
                              static_cast<int>(remembered->id.size()), SQLITE_STATIC);
            if (!Run(statement)) {
                return false;
            }
            if (statement == replaceUpdateId_ && sqlite3_changes(db_) > 0) {
                return true;
            }
        }
        return true;
    }
    if (const auto* ticket = std::get_if<ForgetTicket>(&write)) {
        BindBlob(forgetTicket_, 1, ticket->hash);
        return Run(forgetTicket_);
    }
    const auto& forget = std::get<ForgetExpiredTickets>(write);
    sqlite3_bind_int64(forgetTickets_, 1, forget.now);
    return Run(forgetTickets_);
}

bool Store::Apply(const std::vector<StoreWrite>& writes) {
    return Commit(writes) && Sync();
}

bool Store::Sync(size_t handle) {
    if (broken_) {
        return false;
    }
    if (::fdatasync(logFiles_[handle % logFiles_.size()]) == 0) {
        // A flush running beside this one may have failed meanwhile.
        return !broken_;
    }
    StopWrites(std::string("flushing the database log failed: ") + std::strerror(errno));
    return false;
}

void Store::StopWrites(const std::string& why) {
    if (!broken_.exchange(true)) {
        std::fprintf(stderr, "leaderboard writes stopped: %s\n", why.c_str());
    }
}

bool Store::Commit(const std::vector<StoreWrite>& writes) {
    std::lock_guard lock(mutex_);
    if (broken_ || !Run(begin_)) {
        return false;
    }
    for (const StoreWrite& write : writes) {
        if (!ApplyOne(write)) {
            Run(rollback_);
            return false;
        }
    }
    if (!Run(commit_)) {
        Run(rollback_);
        return false;
    }
    // The commit's frames are written; only a header SQLite rewrote afterwards may still wait.
    // Without it the transaction is not whole on disk, and later ones build on it.
    if (WriteGatheredLog(db_) != SQLITE_OK) {
        StopWrites("writing the database log failed");
        return false;
    }
    return true;
}

}  // namespace zalvoria
