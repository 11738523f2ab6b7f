#include "platform/storage/preference_store.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/storage/preference_database.h"
#include "platform/storage/preference_salvage.h"

namespace zalvoria {
namespace {

using namespace preference_database;

// The tag in the type column. It is on disk in every player's file: never renumber.
enum class ValueType : int { integer = 1, decimal = 2, text = 3 };

// Resets a prepared statement when one use of it ends, however it ends, so that no lock
// outlives the call and the next use starts with no values bound.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : statement(statement.get()) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* const statement;
};

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // The statement is stepped before `text` can change, so SQLite need not copy it.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Why an attempt to open failed: an SQLite result code and its message, and whether the file's
// own content is to blame. Only then is the file set aside: a file that is busy, locked, out of
// reach or read-only is left alone, since the player's progress may well be fine inside it.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    bool contentAtFault = false;
};

bool IsDamage(int code) {
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Steps a fixed set-up statement to its end; `firstText`, when given, receives the first
// column of the first row.
Failure RunSetUp(sqlite3* connection, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    Statement statement(raw);
    bool seenRow = false;
    while (code == SQLITE_OK || code == SQLITE_ROW) {
        code = sqlite3_step(statement.get());
        if (code == SQLITE_ROW && !seenRow && firstText != nullptr) {
            const auto* text = sqlite3_column_text(statement.get(), 0);
            *firstText = text == nullptr ? "" : reinterpret_cast<const char*>(text);
        }
        seenRow = seenRow || code == SQLITE_ROW;
    }
    if (code == SQLITE_DONE) {
        return {};
    }
    return {code, sqlite3_errmsg(connection), IsDamage(code)};
}

// The rows of a fixed query, each as its columns joined by "|"; nullopt with `failure` set when
// it cannot be run to its end.
std::optional<std::vector<std::string>> Rows(sqlite3* connection, const char* sql,
                                             Failure& failure) {
    const Statement statement = Prepare(connection, sql);
    std::vector<std::string> rows;
    int code = statement ? SQLITE_ROW : sqlite3_errcode(connection);
    while (code == SQLITE_ROW) {
        code = sqlite3_step(statement.get());
        if (code != SQLITE_ROW) {
            break;
        }
        std::string row;
        for (int i = 0; i < sqlite3_column_count(statement.get()); ++i) {
            const auto* text = sqlite3_column_text(statement.get(), i);
            row += (i == 0 ? "" : "|") +
                   std::string(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        }
        rows.push_back(std::move(row));
    }
    if (code != SQLITE_DONE) {
        failure = {code, sqlite3_errmsg(connection), IsDamage(code)};
        return std::nullopt;
    }
    return rows;
}

// The whole look at a store file when it is opened, since damage that SQLite's quick check
// passes (an index that lost rows, a row that is malformed only when read) would otherwise
// lose saves or read stored values as missing: every page and index (the integrity check),
// the table's shape, and a read of every row.
Failure LookAtWholeStore(sqlite3* connection) {
    Failure failure;
    const auto verdict = Rows(connection, "PRAGMA integrity_check", failure);
    if (!verdict) {
        return failure;
    }
    if (verdict->empty() || verdict->front() != "ok") {
        return {SQLITE_CORRUPT, verdict->empty() ? "no verdict" : verdict->front(), true};
    }

    const auto columns = Rows(connection,
                              "SELECT name, type, \"notnull\", pk FROM pragma_table_info("
                              "'preferences') ORDER BY cid",
                              failure);
    if (!columns) {
        return failure;
    }
    if (columns->empty()) {
        return {};  // a new store: the table is made next
    }
    const auto keyIndex = Rows(connection,
                               "SELECT count(*) FROM pragma_index_list('preferences') "
                               "WHERE \"unique\" = 1 AND origin = 'pk'",
                               failure);
    if (!keyIndex) {
        return failure;
    }
    const std::vector<std::string> shape = {"key|TEXT|1|1", "type|INTEGER|1|0", "value||1|0"};
    if (*columns != shape || *keyIndex != std::vector<std::string>{"1"}) {
        return {SQLITE_ERROR, "the preferences table is not of the game's shape", true};
    }

    return RunSetUp(connection, "SELECT key, type, value FROM preferences NOT INDEXED");
}

Failure CheckWholeStore(sqlite3* connection) {
    Failure failure = LookAtWholeStore(connection);
    // Every query of the look is fixed and sound, so a plain error can only come from the file
    // itself: one in a format this SQLite cannot read ("unsupported file format"), or a schema
    // it cannot take in. So can running out of memory in a look at a file of a few pages: its
    // damaged records ask for more than any store holds. Left in place, such a file would keep
    // the game from saving on every start; set aside, it is still there to be looked at.
    if (failure.code == SQLITE_ERROR || failure.code == SQLITE_NOMEM) {
        failure.contentAtFault = true;
    }
    return failure;
}

// Renames `file` and the journal files that belong to it to "<file>.corrupt-<n>" with the first
// n free. The journals move too: left behind, SQLite would replay them into the fresh file.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file,
                                              std::string& error) {
    static constexpr const char* companions[] = {"", "-wal", "-shm", "-journal"};
    std::error_code ec;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = file;
        aside += ".corrupt-" + std::to_string(n);
        bool taken = false;
        for (const char* suffix : companions) {
            taken = taken || std::filesystem::exists(aside.string() + suffix, ec);
            if (ec) {
                error = ec.message();
                return std::nullopt;
            }
        }
        if (!taken) {
            break;
        }
    }
    for (const char* suffix : companions) {
        const std::filesystem::path from = file.string() + suffix;
        if (!std::filesystem::exists(from, ec)) {
            continue;
        }
        std::filesystem::rename(from, aside.string() + suffix, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
    return aside;
}

}  // namespace

struct PreferenceStore::Database {
    // Declared first so it is closed last, after every statement is finalised.
    Connection connection;
    Statement read;
    Statement has;
    Statement write;
    Statement remove;
    Statement removeAll;
    Statement removeStartingWith;
    Logger log;
    int together = 0;  // how deep WriteTogether calls stand
    // A copy in memory of a store that cannot be saved: single writes last for the run (a
    // scene hands the next one what it needs), a save of several values is refused.
    bool runOnly = false;
    bool saving = true;   // the last write or save was kept
    bool broken = false;  // a write of the open WriteTogether failed: none of them is kept
    std::vector<std::function<void()>> afterSave;  // waiting for the outermost save

    // Whether a write may go ahead: not inside a WriteTogether whose earlier write failed,
    // where SQLite may have rolled back already and a later write would be saved alone.
    bool MayWrite(const std::string& what) const {
        if (together > 0 && broken) {
            if (log) {
                log("preferences: skipped: " + what +
                    " (an earlier write of the same save failed)");
            }
            return false;
        }
        return true;
    }

    // A write that failed: one line, and the open WriteTogether keeps none of its writes.
    void WriteFailed(const std::string& what) {
        Report(what);
        saving = false;
        if (together > 0) {
            broken = true;
        }
    }

    // Opens `name` and readies the table and statements; on failure returns nothing and fills
    // `failure`.
    // With `copyOf`, the store in memory starts as a copy of that connection's database.
    static std::unique_ptr<Database> Open(const std::string& name, bool inMemory, Failure& failure,
                                          sqlite3* copyOf = nullptr);

    // One line for a failed read or write; `what` names the deed and the key, never a value.
    void Report(const std::string& what) const {
        if (log) {
            log("preferences: cannot " + what + ": " + sqlite3_errmsg(connection.get()));
        }
    }

    // Reads the value of `key` when it is stored as `type`, else `fallback`.
    template <typename T, typename Extract>
    T Read(const std::string& key, ValueType type, T fallback, Extract extract) const {
        const StatementUse use(read);
        if (BindText(use.statement, 1, key) != SQLITE_OK ||
            sqlite3_bind_int(use.statement, 2, static_cast<int>(type)) != SQLITE_OK) {
            Report("read \"" + key + "\"");
            return fallback;
        }
        const int code = sqlite3_step(use.statement);
        if (code == SQLITE_ROW) {
            return extract(use.statement);
        }
        if (code != SQLITE_DONE) {
            Report("read \"" + key + "\"");
        }
        return fallback;
    }

    // Stores `key` as `type`; `bindValue` binds the value to parameter 3.
    template <typename BindValue>
    void Write(const std::string& key, ValueType type, BindValue bindValue) {
        const std::string what = "write \"" + key + "\"";
        if (!MayWrite(what)) {
            return;
        }
        const StatementUse use(write);
        if (BindText(use.statement, 1, key) != SQLITE_OK ||
            sqlite3_bind_int(use.statement, 2, static_cast<int>(type)) != SQLITE_OK ||
            bindValue(use.statement) != SQLITE_OK || sqlite3_step(use.statement) != SQLITE_DONE) {
            WriteFailed(what);
        }
    }
};

std::unique_ptr<PreferenceStore::Database> PreferenceStore::Database::Open(const std::string& name,
                                                                           bool inMemory,
                                                                           Failure& failure,
                                                                           sqlite3* copyOf) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(name.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // SQLite hands back a connection even when opening failed; it must be closed all the same.
    Connection connection(raw);
    if (code != SQLITE_OK) {
        failure = {code, raw == nullptr ? sqlite3_errstr(code) : sqlite3_errmsg(raw), false};
        return nullptr;
    }

    if (copyOf != nullptr) {
        sqlite3_backup* copy = sqlite3_backup_init(raw, "main", copyOf, "main");
        const int copied = copy == nullptr ? sqlite3_errcode(raw) : sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
        if (copied != SQLITE_DONE) {
            failure = {copied, sqlite3_errmsg(raw), false};
            return nullptr;
        }
    }
    // Opening reads nothing yet: this is the first look inside.
    failure = CheckWholeStore(raw);
    if (failure.code != SQLITE_OK) {
        return nullptr;
    }

    failure = RunSetUp(raw, kCreateTable);
    if (failure.code != SQLITE_OK) {
        return nullptr;
    }

    auto database = std::make_unique<Database>();
    const std::pair<Statement*, const char*> statements[] = {
        {&database->read, "SELECT value FROM preferences WHERE key = ?1 AND type = ?2"},
        {&database->has, "SELECT 1 FROM preferences WHERE key = ?1"},
        {&database->write,
         "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)"},
        {&database->remove, "DELETE FROM preferences WHERE key = ?1"},
        {&database->removeAll, "DELETE FROM preferences"},
        {&database->removeStartingWith, "DELETE FROM preferences WHERE instr(key, ?1) = 1"},
    };
    for (const auto& [statement, sql] : statements) {
        sqlite3_stmt* prepared = nullptr;
        const int prepareCode =
            sqlite3_prepare_v3(raw, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        statement->reset(prepared);
        if (prepareCode != SQLITE_OK) {
            // A plain error here means a "preferences" table of another shape: not a store of
            // ours, so it goes aside like a damaged one.
            failure = {prepareCode, sqlite3_errmsg(raw),
                       IsDamage(prepareCode) || prepareCode == SQLITE_ERROR};
            // The statements go before the connection they belong to.
            database.reset();
            return nullptr;
        }
    }
    // Durability: FULL syncs every commit before it returns, so a set survives a crash and a
    // power cut alike. WAL makes that one sync of the log per set instead of the several of a
    // rollback journal, which matters while a volume slider is dragged. Where WAL cannot be had
    // SQLite keeps its rollback journal, still synced in full, so the mode it answers need not
    // be checked. A database in memory has nothing to sync. This comes after the statements
    // are ready, so a file that turns out not to be ours is set aside as it was found.
    if (!inMemory) {
        for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
            failure = RunSetUp(raw, sql);
            if (failure.code != SQLITE_OK) {
                database.reset();
                return nullptr;
            }
        }
    }
    database->connection = std::move(connection);
    return database;
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& given,
                                                       Logger log) {
    const bool inMemory = given == ":memory:";
    // SQLite is told to follow no link to the store; the folder may be one (a user's choice),
    // so it is resolved first and only the store's own name is checked.
    std::filesystem::path file = given;
    if (!inMemory) {
        std::error_code resolved;
        const std::filesystem::path folder = std::filesystem::canonical(
            given.has_parent_path() ? given.parent_path() : std::filesystem::path("."), resolved);
        if (!resolved) {
            file = folder / given.filename();
        }
    }
    const std::string name = file.string();
    auto say = [&log](const std::string& line) {
        if (log) {
            log("preferences: " + line);
        }
    };
    const std::filesystem::path salvage = name + ".salvage";
    std::error_code ec;
    if (!inMemory && std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) {
        // Not the game's own store: never written into, salvaged or moved aside.
        say(name + " is a link, not a store of the game's own; it is left as it is");
        return nullptr;
    }
    if (!inMemory) {
        // A salvage finished but not yet moved into place when the game stopped: it is the store.
        if (!std::filesystem::exists(file, ec) && std::filesystem::exists(salvage, ec) &&
            !std::filesystem::exists(salvage.string() + "-journal", ec)) {
            std::filesystem::rename(salvage, file, ec);
        }
    }
    Failure failure;
    auto database = Database::Open(name, inMemory, failure);
    if (database == nullptr && !inMemory && failure.contentAtFault) {
        // Whatever can still be read goes into a fresh store, the damaged file is set aside
        // (never deleted: it may be worth a closer look), and the fresh store takes its place.
        for (const char* suffix : {"", "-journal"}) {
            std::filesystem::remove(salvage.string() + suffix, ec);
        }
        std::string salvageError;
        const auto saved = SalvagePreferences(file, salvage, salvageError);
        if (!saved) {
            // Nothing can be written now (a full disk, a folder that takes no writes): the
            // damaged file stays where it is, so the next start salvages it.
            say(name + " was damaged (" + failure.message + "); its keys cannot be saved now (" +
                salvageError + "), so it is left in place for the next start");
            return nullptr;
        }
        std::string error;
        const auto aside = SetAside(file, error);
        if (!aside) {
            std::filesystem::remove(salvage, ec);
            say("cannot read " + name + " (" + failure.message + ") nor move it aside: " + error);
            return nullptr;
        }
        if (std::filesystem::rename(salvage, file, ec); ec) {
            // The salvage is the store now; the next start moves it into place.
            say(name + " was damaged (" + failure.message + "); kept as " + aside->string() +
                ", its keys saved but not yet moved into place (" + ec.message() + ")");
            return nullptr;
        }
        say(name + " was damaged (" + failure.message + "); kept as " + aside->string() + ", " +
            std::to_string(*saved) + (*saved == 1 ? " key" : " keys") +
            " saved into a fresh store");
        database = Database::Open(name, inMemory, failure);
    }
    const int primary = failure.code & 0xff;
    const bool notWritable = primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN ||
                             primary == SQLITE_FULL || primary == SQLITE_IOERR;
    if (database == nullptr && !inMemory && !failure.contentAtFault && notWritable) {
        // A folder that takes no writes (read-only, a full disk): what is stored is still
        // shown, from a copy in memory that saves nothing. A store in WAL mode that cannot
        // make its shared memory file there is read as it stands (nothing can write to it).
        const Failure writing = failure;
        std::string uri = "file:";
        for (const unsigned char c : name) {
            if (std::isalnum(c) || std::strchr("/-._~", c) != nullptr) {
                uri += char(c);
            } else {
                static constexpr char kHex[] = "0123456789ABCDEF";
                uri += {'%', kHex[c >> 4], kHex[c & 15]};
            }
        }
        const bool stored = std::filesystem::is_regular_file(file, ec);
        for (const char* query : {"?mode=ro", "?mode=ro&immutable=1"}) {
            if (!stored || database != nullptr) {
                break;
            }
            sqlite3* raw = nullptr;
            const int code = sqlite3_open_v2(
                (uri + query).c_str(), &raw,
                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
            const Connection reading(raw);
            if (code == SQLITE_OK) {
                database = Database::Open(":memory:", true, failure, raw);
            }
        }
        if (database == nullptr && !std::filesystem::exists(file, ec) &&
            std::filesystem::is_directory(file.parent_path(), ec)) {
            // Nothing stored yet, and nothing can be: an empty store that saves nothing.
            database = Database::Open(":memory:", true, failure);
        }
        if (database != nullptr) {
            database->runOnly = true;
            say(name + " cannot be written (" + writing.message +
                "): " + (stored ? "what it holds is shown" : "the game starts empty") +
                ", and nothing can be saved now");
        }
        if (database == nullptr) {
            failure = writing;
        }
    }
    if (database == nullptr) {
        say("cannot open " + name + ": " + failure.message);
        return nullptr;
    }
    database->log = std::move(log);
    return std::unique_ptr<PreferenceStore>(new PreferenceStore(std::move(database)));
}

PreferenceStore::PreferenceStore(std::unique_ptr<Database> database)
    : database(std::move(database)) {}

PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::SetInt(const std::string& key, std::int32_t value) {
    database->Write(key, ValueType::integer,
                    [value](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, value); });
}

std::int32_t PreferenceStore::GetInt(const std::string& key, std::int32_t fallback) const {
    return database->Read(key, ValueType::integer, fallback,
                          [](sqlite3_stmt* s) { return std::int32_t{sqlite3_column_int(s, 0)}; });
}

// A float's bits and back (std::bit_cast is not in every C++ library we build with).
namespace {

std::uint32_t BitsOf(float value) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatOf(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace

// A decimal is kept as the integer of its 32 bits: an SQLite REAL would turn NaN into NULL, and
// the bit pattern gives every value back exactly.
void PreferenceStore::SetFloat(const std::string& key, float value) {
    const auto bits = BitsOf(value);
    database->Write(key, ValueType::decimal,
                    [bits](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, bits); });
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    return database->Read(key, ValueType::decimal, fallback, [](sqlite3_stmt* s) {
        return FloatOf(static_cast<std::uint32_t>(sqlite3_column_int64(s, 0)));
    });
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    database->Write(key, ValueType::text,
                    [&value](sqlite3_stmt* s) { return BindText(s, 3, value); });
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    return database->Read(key, ValueType::text, fallback, [](sqlite3_stmt* s) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(s, 0));
        const int size = sqlite3_column_bytes(s, 0);
        return text == nullptr ? std::string() : std::string(text, static_cast<std::size_t>(size));
    });
}

bool PreferenceStore::HasKey(const std::string& key) const {
    const StatementUse use(database->has);
    if (BindText(use.statement, 1, key) != SQLITE_OK) {
        database->Report("look up \"" + key + "\"");
        return false;
    }
    const int code = sqlite3_step(use.statement);
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        database->Report("look up \"" + key + "\"");
    }
    return code == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    const std::string what = "delete \"" + key + "\"";
    if (!database->MayWrite(what)) {
        return;
    }
    const StatementUse use(database->remove);
    if (BindText(use.statement, 1, key) != SQLITE_OK ||
        sqlite3_step(use.statement) != SQLITE_DONE) {
        database->WriteFailed(what);
    }
}

void PreferenceStore::DeleteAll() {
    if (!database->MayWrite("delete every key")) {
        return;
    }
    const StatementUse use(database->removeAll);
    if (sqlite3_step(use.statement) != SQLITE_DONE) {
        database->WriteFailed("delete every key");
    }
}

void PreferenceStore::DeleteKeysStartingWith(const std::string& prefix) {
    if (prefix.empty()) {
        return;
    }
    const std::string what = "delete the keys starting with \"" + prefix + "\"";
    if (!database->MayWrite(what)) {
        return;
    }
    const StatementUse use(database->removeStartingWith);
    if (BindText(use.statement, 1, prefix) != SQLITE_OK ||
        sqlite3_step(use.statement) != SQLITE_DONE) {
        database->WriteFailed(what);
    }
}

// Every set was synced when it returned (see Database::Open), so there is nothing to flush.
void PreferenceStore::Save() {}

bool PreferenceStore::WriteTogether(const std::function<void()>& writes) {
    // One transaction: each write inside it is kept in the log unsynced until the commit,
    // which syncs them all at once.
    struct Together {
        Database& database;
        bool& saved;
        std::vector<std::function<void()>>& ready;  // what waited for this save, once made
        Together(Database& d, bool& s, std::vector<std::function<void()>>& r)
            : database(d), saved(s), ready(r) {
            if (database.together++ == 0) {
                database.broken =
                    RunSetUp(database.connection.get(), "BEGIN IMMEDIATE").code != SQLITE_OK;
                if (database.broken) {
                    database.Report("begin a save of several values");
                } else if (database.runOnly) {
                    // Nothing of it would outlast the run: none of it is kept, and the caller
                    // hears that it was not saved.
                    database.broken = true;
                    database.saving = false;
                    if (database.log) {
                        database.log(
                            "preferences: cannot save several values: nothing can be "
                            "saved now");
                    }
                }
            }
        }
        ~Together() {
            saved = !database.broken;
            if (--database.together > 0) {
                return;
            }
            sqlite3* connection = database.connection.get();
            if (saved && RunSetUp(connection, "COMMIT").code != SQLITE_OK) {
                database.Report("save several values");
                saved = false;
            }
            database.saving = saved;
            // A failed write or commit may leave the transaction open (or SQLite has rolled it
            // back already): either way none of its writes is kept.
            if (!saved && sqlite3_get_autocommit(connection) == 0) {
                RunSetUp(connection, "ROLLBACK");
            }
            database.broken = false;
            if (saved) {
                ready.swap(database.afterSave);
            }
            database.afterSave.clear();
        }
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;
    };
    bool saved = false;
    std::vector<std::function<void()>> ready;
    {
        const Together together(*database, saved, ready);
        writes();
    }
    // Outside the save, so a step may write again (and throw).
    for (const auto& step : ready) {
        step();
    }
    return saved;
}

bool PreferenceStore::CanSave() const {
    return !database->runOnly && database->saving;
}

void PreferenceStore::AfterSave(std::function<void()> step) {
    if (database->together == 0) {
        step();
        return;
    }
    database->afterSave.push_back(std::move(step));
}

}  // namespace zalvoria
