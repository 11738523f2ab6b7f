#pragma once

// A teacher ("Ms Rivera") and their class with a join code, written straight where a running
// server keeps its classes (its database's ".classes" file), as `teacher add` and the page
// would have made them.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace zalvoria::testing {

inline void MakeClass(const std::filesystem::path& classes, const std::string& name,
                      const std::string& code) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(classes.string().c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR IGNORE INTO class_teachers(id, name, password_hash, "
                           "created) VALUES (1, 'Ms Rivera', 'x', 0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT INTO classes(teacher, name, code, created) "
                                 "VALUES (1, ?, ?, 0)",
                                 -1, &insert, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, code.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace zalvoria::testing
