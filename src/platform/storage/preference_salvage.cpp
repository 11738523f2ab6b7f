#include "platform/storage/preference_salvage.h"

#include <algorithm>
#include <map>
#include <system_error>

#include "platform/storage/preference_database.h"

namespace zalvoria {

namespace {

using namespace preference_database;

struct FreeValue {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};

// One row as it was read: where it stood, its type tag and its value, copied out of SQLite.
struct Row {
    sqlite3_int64 rowid = 0;
    int type = 0;
    std::unique_ptr<sqlite3_value, FreeValue> value;
};

// Steps a statement whose columns are rowid, key, type and value, keeping each row with a key;
// stops at the end or at the first row that cannot be read.
void Collect(sqlite3_stmt* statement, std::map<std::string, Row>& rows) {
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 1) != SQLITE_TEXT) {
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        std::string key(text, std::size_t(sqlite3_column_bytes(statement, 1)));
        const sqlite3_int64 rowid = sqlite3_column_int64(statement, 0);
        auto found = rows.find(key);
        if (found != rows.end() && found->second.rowid >= rowid) {
            continue;
        }
        Row row{rowid, sqlite3_column_int(statement, 2),
                std::unique_ptr<sqlite3_value, FreeValue>(
                    sqlite3_value_dup(sqlite3_column_value(statement, 3)))};
        if (row.value) {
            rows[std::move(key)] = std::move(row);
        }
    }
}

// How much work reading a damaged file may take, in SQLite's virtual machine steps per byte of
// the file: far more than walking every row of a sound store twice and looking each key up.
// Damaged pages can point at one another so that a walk meets the same rows over and over
// without end; the budget stops it, and what was read by then is kept.
constexpr sqlite3_int64 kStepsPerByte = 100;
constexpr sqlite3_int64 kLeastSteps = 1'000'000;
constexpr int kStepsPerCall = 1000;

std::map<std::string, Row> ReadWhatCanBeRead(const std::filesystem::path& damaged) {
    std::map<std::string, Row> rows;
    std::error_code sizeError;
    const auto bytes = std::filesystem::file_size(damaged, sizeError);
    // Declared before the connection, which uses it until it is closed.
    sqlite3_int64 budget =
        std::max(kLeastSteps, kStepsPerByte * sqlite3_int64(sizeError ? 0 : bytes)) / kStepsPerCall;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(damaged.c_str(), &raw,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
    const Connection connection(raw);
    if (code != SQLITE_OK) {
        return rows;
    }
    // Once the budget is spent every statement of this connection stops at its next step.
    sqlite3_progress_handler(
        raw, kStepsPerCall,
        [](void* left) { return --*static_cast<sqlite3_int64*>(left) < 0 ? 1 : 0; }, &budget);
    constexpr const char* kColumns = "SELECT rowid, key, type, value FROM preferences ";
    // The table from its first row on and from its last row back: a damaged page stops each
    // walk, the two together get round it.
    for (const char* order : {"NOT INDEXED ORDER BY rowid", "NOT INDEXED ORDER BY rowid DESC"}) {
        const Statement walk = Prepare(raw, (std::string(kColumns) + order).c_str());
        Collect(walk.get(), rows);
    }
    // Then every key the index still has, looked up one by one: rows the walks could not reach.
    const Statement keys =
        Prepare(raw, "SELECT key FROM preferences INDEXED BY sqlite_autoindex_preferences_1");
    const Statement lookUp = Prepare(raw, (std::string(kColumns) + "WHERE key = ?1").c_str());
    while (keys && lookUp && sqlite3_step(keys.get()) == SQLITE_ROW) {
        sqlite3_bind_value(lookUp.get(), 1, sqlite3_column_value(keys.get(), 0));
        Collect(lookUp.get(), rows);
        sqlite3_reset(lookUp.get());
    }
    return rows;
}

bool WriteFresh(const std::filesystem::path& fresh, const std::map<std::string, Row>& rows,
                std::size_t& copied, std::string& error) {
    sqlite3* raw = nullptr;
    const int code =
        sqlite3_open_v2(fresh.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    const Connection connection(raw);
    auto fail = [&] {
        error = raw == nullptr ? sqlite3_errstr(code) : sqlite3_errmsg(raw);
        return false;
    };
    if (code != SQLITE_OK ||
        sqlite3_exec(raw, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail();
    }
    const Statement insert =
        Prepare(raw, "INSERT OR REPLACE INTO preferences (key, type, value) VALUES (?1, ?2, ?3)");
    if (!insert) {
        return fail();
    }
    copied = 0;
    for (const auto& [key, row] : rows) {
        sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(insert.get(), 2, row.type);
        sqlite3_bind_value(insert.get(), 3, row.value.get());
        // A row the table cannot take (a NULL value from a table of another shape) is dropped.
        copied += sqlite3_step(insert.get()) == SQLITE_DONE;
        sqlite3_reset(insert.get());
    }
    if (sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail();
    }
    return true;
}

}  // namespace

std::optional<std::size_t> SalvagePreferences(const std::filesystem::path& damaged,
                                              const std::filesystem::path& fresh,
                                              std::string& error) {
    const std::map<std::string, Row> rows = ReadWhatCanBeRead(damaged);
    std::size_t copied = 0;
    if (WriteFresh(fresh, rows, copied, error)) {
        return copied;
    }
    std::error_code ignored;
    for (const char* suffix : {"", "-journal"}) {
        std::filesystem::remove(fresh.string() + suffix, ignored);
    }
    return std::nullopt;
}

}  // namespace zalvoria
