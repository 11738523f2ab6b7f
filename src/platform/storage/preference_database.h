#pragma once

// The SQLite pieces that the preference store and its salvage share: owners for connections and
// statements, and the shape of the one table. Internal to platform/storage/: no header outside
// it includes SQLite.
#include <sqlite3.h>

#include <memory>

namespace zalvoria::preference_database {

struct CloseConnection {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// The table every store holds. The type column tags each value; it is on disk in every
// player's file: never renumber.
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS preferences ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value NOT NULL)";

// Prepares `sql` on `connection`; an empty statement when it cannot be prepared.
inline Statement Prepare(sqlite3* connection, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(connection, sql, -1, &raw, nullptr);
    return Statement(raw);
}

}  // namespace zalvoria::preference_database
