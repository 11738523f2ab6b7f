/*
 * Keeps teachers, their sessions and failed tries, classes, members, progress and lessons in one
 * SQLite database. Reads hold mutex_ while they use the single connection. Changes go through
 * Write, which runs the work in a transaction under that lock, lets go of it and flushes the log
 * before the caller gets a result. Statement borrows prepared statements from the shared
 * statements_ cache, so it too is used with the lock held. Methods ending in Locked open no
 * transaction of their own and run inside work given to Write. A failed statement throws
 * StoreError, which rolls back the whole change.
 */
#include "server/class_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "server/store.h"

namespace zalvoria {

// One prepared statement, finalized when it goes out of scope. Bind() takes the parameters in
// order; Step() is true while there is a row.
class ClassDatabase::Statement {
public:
    // Prepared once per connection and kept (see Cached); reset when this goes.
    Statement(ClassDatabase& database, const std::string& sql)
        : db_(database.db_), statement_(database.Cached(sql)) {}
    // The statement stays in the cache, so it is reset here, not finalized. The reset also ends a
    // SELECT left before its last row, as the lookups do after one Step, and clearing the bindings
    // keeps one call's values out of the next.
    ~Statement() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    // A copy would reset the shared statement on its way out while the other object was still
    // stepping through it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The fold runs left to right and raises index before each use, so the first value goes to
    // parameter 1, where SQLite starts counting. SQL with ?1, ?2 takes one value for each number,
    // in number order, however often the number appears.
    template <typename... Values>
    Statement& Bind(const Values&... values) {
        int index = 0;
        (BindOne(++index, values), ...);
        return *this;
    }

    bool Step() {
        int result = sqlite3_step(statement_);
        if (result == SQLITE_ROW) {
            return true;
        }
        // Anything other than a row or the end is thrown, including a broken constraint and a wait
        // for another connection's lock that outlasts the busy timeout.
        if (result != SQLITE_DONE) {
            throw StoreError(std::string("a classroom statement failed: ") + sqlite3_errmsg(db_));
        }
        return false;
    }
    // Runs a statement that gives no rows; the rows it changed.
    int Run() {
        Step();
        // Counts only rows the statement itself touched: an insert skipped by OR IGNORE gives 0,
        // and rows removed through ON DELETE CASCADE are not included. Callers rely on this when
        // they compare the result with 1.
        return sqlite3_changes(db_);
    }

    int64_t Integer(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) const {
        // Taking the blob and its byte count keeps zero bytes inside the text, which a C string
        // would cut off. A NULL column gives a null pointer, which becomes an empty string.
        const auto* text = sqlite3_column_blob(statement_, column);
        int size = sqlite3_column_bytes(statement_, column);
        return text ? std::string(static_cast<const char*>(text), static_cast<size_t>(size))
                    : std::string();
    }

private:
    void BindOne(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The overload for const char* needs
        // that, as its temporary string is gone before Step runs.
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void BindOne(int index, const char* text) { BindOne(index, std::string(text)); }
    template <typename Number>
    requires std::is_integral_v<Number>
    void BindOne(int index, Number number) {
        sqlite3_bind_int64(statement_, index, static_cast<sqlite3_int64>(number));
    }

    // Neither pointer is owned: db_ serves for error messages and change counts, and the statement
    // belongs to the database's cache.
    sqlite3* db_;
    sqlite3_stmt* statement_;
};

// Gives the prepared statement for this exact SQL text, preparing it on first use; it lives until
// the destructor finalizes it. Two Statement objects with the same text share one sqlite3_stmt, so
// the first must be gone before the second is made, or they would disturb each other's bindings
// and rows. The map has no lock of its own and depends on the caller holding mutex_.
sqlite3_stmt* ClassDatabase::Cached(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found != statements_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        throw StoreError(std::string("cannot prepare a classroom statement: ") +
                         sqlite3_errmsg(db_));
    }
    statements_.emplace(sql, statement);
    return statement;
}

namespace {

// A player id is a 64-bit number; SQLite keeps it as the signed number of the same bits.
int64_t AsStored(uint64_t player) {
    // The largest id, 2^64 - 1, is stored as -1, and casting back to uint64_t on reading restores
    // it. Ids from 2^63 up are negative in the tables and so sort before the others.
    return static_cast<int64_t>(player);
}

}  // namespace

// Puts the classroom's tables in a file of their own beside the boards' one: "boards.db" gives
// "boards.db.classes".
std::string ClassDatabasePath(const std::string& boards) {
    return boards + ".classes";
}

ClassDatabase::ClassDatabase(const std::string& path, bool prepareLog) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must never be in it
    // at once; mutex_ sees to that.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still gives a handle, which holds the message and has to be
        // closed. The message is copied first because closing frees it.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw StoreError("cannot open " + path + ": " + message);
    }
    // Waits up to 10 seconds for a lock held by another connection, such as a program adding a
    // teacher beside the running server, before a statement fails as busy.
    sqlite3_busy_timeout(db_, 10000);
    try {
        Execute("PRAGMA journal_mode=WAL");
        // A commit appends to the log; Write flushes the log after letting go of the lock.
        Execute("PRAGMA synchronous=NORMAL");
        // SQLite leaves foreign keys off unless each connection asks for them. Without this the
        // REFERENCES clauses below would neither refuse unknown ids nor cascade deletes.
        Execute("PRAGMA foreign_keys=ON");
        // Every statement is IF NOT EXISTS, so opening an existing database leaves its tables as
        // they are; a changed column here would not reach them. A player is the primary key of
        // class_members and so belongs to one class at a time. class_batches has no class and no
        // reference to members, so the ids of received batches outlive a player's leaving.
        Execute(
            "CREATE TABLE IF NOT EXISTS class_teachers("
            "  id INTEGER PRIMARY KEY,"
            "  name TEXT NOT NULL UNIQUE,"
            "  password_hash TEXT NOT NULL,"
            "  created INTEGER NOT NULL);"
            "CREATE TABLE IF NOT EXISTS class_sessions("
            "  token_hash BLOB PRIMARY KEY,"
            "  teacher INTEGER NOT NULL REFERENCES class_teachers(id) ON DELETE CASCADE,"
            "  expires INTEGER NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS class_failures("
            "  key TEXT NOT NULL,"
            "  at INTEGER NOT NULL);"
            "CREATE INDEX IF NOT EXISTS class_failures_key ON class_failures(key, at);"
            "CREATE TABLE IF NOT EXISTS classes("
            "  id INTEGER PRIMARY KEY,"
            "  teacher INTEGER NOT NULL REFERENCES class_teachers(id) ON DELETE CASCADE,"
            "  name TEXT NOT NULL,"
            "  code TEXT NOT NULL UNIQUE,"
            "  created INTEGER NOT NULL);"
            "CREATE INDEX IF NOT EXISTS classes_teacher ON classes(teacher);"
            "CREATE TABLE IF NOT EXISTS class_members("
            "  player INTEGER PRIMARY KEY,"
            "  class INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
            "  name TEXT NOT NULL,"
            "  joined INTEGER NOT NULL,"
            "  last_active INTEGER NOT NULL,"
            "  experience INTEGER NOT NULL,"
            "  high_score INTEGER NOT NULL);"
            "CREATE INDEX IF NOT EXISTS class_members_class ON class_members(class);"
            "CREATE TABLE IF NOT EXISTS class_sets("
            "  class INTEGER NOT NULL,"
            "  player INTEGER NOT NULL REFERENCES class_members(player) ON DELETE CASCADE,"
            "  set_key TEXT NOT NULL,"
            "  solved INTEGER NOT NULL,"
            "  question_index INTEGER NOT NULL,"
            "  last_active INTEGER NOT NULL,"
            "  PRIMARY KEY(class, player, set_key)) WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS class_questions("
            "  class INTEGER NOT NULL,"
            "  player INTEGER NOT NULL REFERENCES class_members(player) ON DELETE CASCADE,"
            "  set_key TEXT NOT NULL,"
            "  line TEXT NOT NULL,"
            "  solves INTEGER NOT NULL,"
            "  wrong_tries INTEGER NOT NULL,"
            "  help INTEGER NOT NULL,"
            "  steps INTEGER NOT NULL,"
            "  PRIMARY KEY(class, player, set_key, line)) WITHOUT ROWID;"
            "CREATE TABLE IF NOT EXISTS class_batches("
            "  player INTEGER NOT NULL,"
            "  batch TEXT NOT NULL,"
            "  received INTEGER NOT NULL,"
            "  UNIQUE(player, batch));"
            "CREATE TABLE IF NOT EXISTS class_lessons("
            "  id INTEGER PRIMARY KEY,"
            "  class INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,"
            "  title TEXT NOT NULL,"
            "  operation TEXT NOT NULL,"
            "  shipped TEXT NOT NULL,"
            "  text TEXT NOT NULL,"
            "  questions INTEGER NOT NULL,"
            "  created INTEGER NOT NULL);"
            "CREATE INDEX IF NOT EXISTS class_lessons_class ON class_lessons(class);");
        // The log is opened after WAL mode is set because, without O_CREAT, the file must already
        // exist. Reading rights are enough, as SQLite does the writing and this descriptor is only
        // flushed. SQLite goes on using the same file after a checkpoint, so the descriptor stays
        // good while db_ is open.
        const char* log = sqlite3_filename_wal(sqlite3_db_filename(db_, "main"));
        logFile_ = log == nullptr ? -1 : ::open(log, O_RDONLY | O_CLOEXEC);
        if (logFile_ < 0) {
            throw StoreError(std::string("cannot open the database's log: ") +
                             (log == nullptr ? "none" : std::strerror(errno)));
        }
        if (prepareLog) {
            PrepareLogSpace(log);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor threw, so the connection is
        // closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

ClassDatabase::~ClassDatabase() {
    // Statements go before the connection: sqlite3_close refuses to close while any is still
    // unfinalized.
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
    if (logFile_ >= 0) {
        ::close(logFile_);
    }
}

// Runs one or more statements separated by semicolons, without parameters or rows. SQLite
// allocates the message, so it is copied and then freed before the throw.
void ClassDatabase::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : "unknown";
        sqlite3_free(message);
        throw StoreError("classroom tables: " + why);
    }
}

// Runs work between BEGIN and COMMIT and passes on its result; an exception from the work or the
// commit undoes everything. Calls cannot be nested, since SQLite refuses a BEGIN inside an open
// transaction.
template <typename Work>
auto ClassDatabase::Transaction(Work&& work) {
    // IMMEDIATE takes the write lock at once. Work that reads first and then writes, as Join does,
    // would otherwise risk being refused as busy halfway through if another connection wrote in
    // between.
    Execute("BEGIN IMMEDIATE");
    try {
        // A void result cannot be kept in a variable across the COMMIT, hence the two branches.
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            Execute("COMMIT");
        } else {
            auto result = work();
            Execute("COMMIT");
            return result;
        }
    } catch (...) {
        // The rollback's own result is ignored, because SQLite may already have rolled back by
        // itself, and the first error is the one to pass on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void ClassDatabase::PrepareLogSpace(const char* log) {
    // As the boards' log is (see Store): a flush of a growing file also writes its new size to
    // the file system's journal, which slows every other flush on the disk, the boards' too. So
    // the log gets its size between two checkpoints (SQLite's 1,000 pages, and some room) at
    // the start, in zeros, which SQLite never reads as frames. Only a speed-up: a disk that
    // cannot give the room lets the log grow as it goes. Only for the server's own connection: a
    // program writing beside a running server (`teacher add`) must not write into its log.
    constexpr int64_t kPageBytes = 4096;
    // A frame in the log is a page and its 24-byte header, after one 32-byte header for the file:
    // 32 + 1,256 * 4,120 = 5,174,752 bytes.
    constexpr int64_t kWanted = 32 + (1000 + 256) * (kPageBytes + 24);
    int file = ::open(log, O_WRONLY | O_CLOEXEC);
    struct stat status {};
    if (file < 0 || ::fstat(file, &status) != 0) {
        if (file >= 0) {
            ::close(file);
        }
        return;
    }
    const std::vector<char> zeros(1 << 20, 0);
    // Starting at the present end leaves frames already in the log untouched, and a log that is
    // long enough gets no writes. From an empty file full writes take five rounds: four of
    // 1,048,576 bytes and a last one of 980,448. A short write only moves `at` by what was put.
    for (int64_t at = status.st_size; at < kWanted;) {
        ssize_t put = ::pwrite(file, zeros.data(),
                               static_cast<size_t>(std::min<int64_t>(kWanted - at, 1 << 20)), at);
        if (put <= 0) {
            // A full disk: the log grows as it goes instead (the zeros written stay harmless).
            break;
        }
        at += put;
    }
    ::fdatasync(file);
    ::close(file);
}

// Every change to the tables after construction passes through here. The lock is released before
// the flush so that other threads can use the connection while the disk works. The caller gets the
// result only after the flush, so a change reported as done survives a power cut. If the flush
// fails the caller gets an exception although the change is committed and readers can see it.
template <typename Work>
auto ClassDatabase::Write(Work&& work) {
    std::unique_lock lock(mutex_);
    // Checked under the lock before any work, so nothing is added to a log whose flushing has
    // failed. Reads do not check it and go on working.
    if (broken_) {
        throw StoreError("the classroom's log could not be flushed; restart the server");
    }
    if constexpr (std::is_void_v<decltype(work())>) {
        Transaction(work);
        lock.unlock();
        SyncLog();
    } else {
        auto result = Transaction(work);
        lock.unlock();
        SyncLog();
        return result;
    }
}

void ClassDatabase::SyncLog() {
    // Everything committed before this call is in the log; flushing it makes it durable. A
    // checkpoint meanwhile has flushed the log itself before copying it.
    if (::fdatasync(logFile_) != 0) {
        // Nothing here sets it back: after a failed flush the system may have dropped the
        // unwritten pages, so a later flush that succeeds would not prove that they reached the
        // disk.
        broken_ = true;
        throw StoreError(std::string("cannot flush the classroom's log: ") + std::strerror(errno));
    }
}

// False when the name is taken; the teacher already there keeps their password.
bool ClassDatabase::AddTeacher(const std::string& name, const std::string& passwordHash,
                               int64_t now) {
    return Write([&] {
        return Statement(*this,
                         "INSERT OR IGNORE INTO class_teachers(name, password_hash, created) "
                         "VALUES(?, ?, ?)")
                   .Bind(name, passwordHash, now)
                   .Run() == 1;
    });
}

// A new password also ends all the teacher's sessions in the same transaction, so no earlier login
// outlives the change. An unknown name changes nothing and gives false.
bool ClassDatabase::SetTeacherPassword(const std::string& name, const std::string& passwordHash) {
    return Write([&] {
        bool found = Statement(*this, "UPDATE class_teachers SET password_hash = ? WHERE name = ?")
                         .Bind(passwordHash, name)
                         .Run() == 1;
        Statement(*this,
                  "DELETE FROM class_sessions WHERE teacher IN "
                  "(SELECT id FROM class_teachers WHERE name = ?)")
            .Bind(name)
            .Run();
        return found;
    });
}

// The class ids are collected before the first delete, so the SELECT is finished when the tables
// it reads begin to change. The teacher's sessions need no statement, as they go by cascade with
// the teacher's row.
bool ClassDatabase::RemoveTeacher(const std::string& name) {
    return Write([&] {
        std::vector<int64_t> classes;
        Statement list(*this,
                       "SELECT classes.id FROM classes JOIN class_teachers "
                       "ON classes.teacher = class_teachers.id WHERE class_teachers.name = ?");
        list.Bind(name);
        while (list.Step()) {
            classes.push_back(list.Integer(0));
        }
        for (int64_t id : classes) {
            RemoveClassLocked(id);
        }
        return Statement(*this, "DELETE FROM class_teachers WHERE name = ?").Bind(name).Run() == 1;
    });
}

std::optional<TeacherRecord> ClassDatabase::TeacherNamed(const std::string& name) {
    std::lock_guard lock(mutex_);
    Statement find(*this, "SELECT id, name, password_hash FROM class_teachers WHERE name = ?");
    find.Bind(name);
    if (!find.Step()) {
        return std::nullopt;
    }
    return TeacherRecord{find.Integer(0), find.Text(1), find.Text(2)};
}

// Sessions long expired are cleared at each login. No current time is passed, so the cutoff is
// reckoned from the new session's end: one made at T for 12 hours ends at T + 12 h, and sessions
// that ended by T - 36 h are deleted. Only a life of under two days keeps that cutoff in the past.
void ClassDatabase::AddSession(const std::string& tokenHash, int64_t teacher, int64_t expires) {
    Write([&] {
        Statement(*this, "DELETE FROM class_sessions WHERE expires <= ?")
            .Bind(expires - 2 * 24 * 3600)
            .Run();
        Statement(*this, "INSERT INTO class_sessions(token_hash, teacher, expires) VALUES(?, ?, ?)")
            .Bind(tokenHash, teacher, expires)
            .Run();
    });
}

// An unknown token and an expired one both give nullopt. The comparison is strict, so a session is
// already over in the second it expires.
std::optional<TeacherRecord> ClassDatabase::SessionTeacher(const std::string& tokenHash,
                                                           int64_t now) {
    std::lock_guard lock(mutex_);
    Statement find(*this,
                   "SELECT class_teachers.id, class_teachers.name, class_teachers.password_hash "
                   "FROM class_sessions JOIN class_teachers "
                   "ON class_sessions.teacher = class_teachers.id "
                   "WHERE class_sessions.token_hash = ? AND class_sessions.expires > ?");
    find.Bind(tokenHash, now);
    if (!find.Step()) {
        return std::nullopt;
    }
    return TeacherRecord{find.Integer(0), find.Text(1), find.Text(2)};
}

void ClassDatabase::RemoveSession(const std::string& tokenHash) {
    Write([&] {
        Statement(*this, "DELETE FROM class_sessions WHERE token_hash = ?").Bind(tokenHash).Run();
    });
}

// Only this key's old rows are deleted, and callers counting failures can look back a day at most.
void ClassDatabase::AddFailure(const std::string& key, int64_t now) {
    Write([&] {
        // Failures older than a day count for nothing any more.
        Statement(*this, "DELETE FROM class_failures WHERE key = ? AND at < ?")
            .Bind(key, now - 24 * 3600)
            .Run();
        Statement(*this, "INSERT INTO class_failures(key, at) VALUES(?, ?)").Bind(key, now).Run();
    });
}

int ClassDatabase::FailuresSince(const std::string& key, int64_t since) {
    std::lock_guard lock(mutex_);
    Statement count(*this, "SELECT count(*) FROM class_failures WHERE key = ? AND at >= ?");
    count.Bind(key, since);
    // An aggregate without GROUP BY gives one row even when nothing matches, so the result of Step
    // needs no check.
    count.Step();
    return static_cast<int>(count.Integer(0));
}

// Gives the time of the first failure in the window, the one that will leave it soonest. With no
// failures min() is NULL, which reads as 0.
int64_t ClassDatabase::OldestFailureSince(const std::string& key, int64_t since) {
    std::lock_guard lock(mutex_);
    Statement oldest(*this, "SELECT min(at) FROM class_failures WHERE key = ? AND at >= ?");
    oldest.Bind(key, since);
    oldest.Step();
    return oldest.Integer(0);
}

void ClassDatabase::ClearFailures(const std::string& key) {
    Write([&] { Statement(*this, "DELETE FROM class_failures WHERE key = ?").Bind(key).Run(); });
}

// nullopt means the code is already in use, and the caller can try again with another. OR IGNORE
// does not cover foreign keys, so an unknown teacher throws instead.
std::optional<ClassRecord> ClassDatabase::AddClass(int64_t teacher, const std::string& name,
                                                   const std::string& code, int64_t now) {
    return Write([&]() -> std::optional<ClassRecord> {
        if (Statement(*this,
                      "INSERT OR IGNORE INTO classes(teacher, name, code, created) "
                      "VALUES(?, ?, ?, ?)")
                .Bind(teacher, name, code, now)
                .Run() != 1) {
            return std::nullopt;
        }
        // The id column is the table's rowid. No other insert can come in between on this
        // connection, because the lock is still held.
        return ClassRecord{sqlite3_last_insert_rowid(db_), teacher, name, code, now};
    });
}

namespace {

// The column order is the one ClassRow reads by number, so the two change together. The trailing
// space lets a WHERE clause be appended.
constexpr const char* kClassColumns = "SELECT id, teacher, name, code, created FROM classes ";

ClassRecord ClassRow(const ClassDatabase::Statement& row) {
    return ClassRecord{row.Integer(0), row.Integer(1), row.Text(2), row.Text(3), row.Integer(4)};
}

}  // namespace

std::vector<ClassRecord> ClassDatabase::ClassesOf(int64_t teacher) {
    std::lock_guard lock(mutex_);
    Statement list(*this, (std::string(kClassColumns) + "WHERE teacher = ? ORDER BY id").c_str());
    list.Bind(teacher);
    std::vector<ClassRecord> classes;
    while (list.Step()) {
        classes.push_back(ClassRow(list));
    }
    return classes;
}

std::optional<ClassRecord> ClassDatabase::ClassById(int64_t id) {
    std::lock_guard lock(mutex_);
    Statement find(*this, (std::string(kClassColumns) + "WHERE id = ?").c_str());
    find.Bind(id);
    if (!find.Step()) {
        return std::nullopt;
    }
    return ClassRow(find);
}

std::optional<ClassRecord> ClassDatabase::ClassByCode(const std::string& code) {
    std::lock_guard lock(mutex_);
    Statement find(*this, (std::string(kClassColumns) + "WHERE code = ?").c_str());
    find.Bind(code);
    if (!find.Step()) {
        return std::nullopt;
    }
    return ClassRow(find);
}

// False when another class has the code, leaving the old one in force, and also when there is no
// such class. Members are tied to the class's id, so a new code does not affect them.
bool ClassDatabase::RenewCode(int64_t classId, const std::string& code) {
    return Write([&] {
        return Statement(*this, "UPDATE OR IGNORE classes SET code = ? WHERE id = ?")
                   .Bind(code, classId)
                   .Run() == 1;
    });
}

// Needs the lock and an open transaction, which RemoveClass and RemoveTeacher provide through
// Write. The players are listed first so that class_members is not being read while its rows are
// deleted.
void ClassDatabase::RemoveClassLocked(int64_t classId) {
    Statement members(*this, "SELECT player FROM class_members WHERE class = ?");
    members.Bind(classId);
    std::vector<int64_t> players;
    while (members.Step()) {
        players.push_back(members.Integer(0));
    }
    for (int64_t player : players) {
        RemoveMemberLocked(classId, static_cast<uint64_t>(player));
    }
    Statement(*this, "DELETE FROM class_lessons WHERE class = ?").Bind(classId).Run();
    Statement(*this, "DELETE FROM classes WHERE id = ?").Bind(classId).Run();
}

void ClassDatabase::RemoveClass(int64_t classId) {
    Write([&] { RemoveClassLocked(classId); });
}

// Each delete names the class as well as the player, so a player who has since moved to another
// class keeps what they have there. Received batch ids are left, and a batch sent again after a
// rejoin is still known.
void ClassDatabase::RemoveMemberLocked(int64_t classId, uint64_t player) {
    Statement(*this, "DELETE FROM class_sets WHERE class = ? AND player = ?")
        .Bind(classId, AsStored(player))
        .Run();
    Statement(*this, "DELETE FROM class_questions WHERE class = ? AND player = ?")
        .Bind(classId, AsStored(player))
        .Run();
    Statement(*this, "DELETE FROM class_members WHERE class = ? AND player = ?")
        .Bind(classId, AsStored(player))
        .Run();
}

// Joining the same class again only updates the name, keeping the join time and progress. Joining
// another class deletes the old membership with its progress and starts from zero. It is all one
// transaction: if the new class does not exist, the insert breaks its foreign key and the player
// stays in the old one.
void ClassDatabase::Join(int64_t classId, uint64_t player, const std::string& name, int64_t now) {
    Write([&] {
        Statement before(*this, "SELECT class FROM class_members WHERE player = ?");
        before.Bind(AsStored(player));
        if (before.Step()) {
            int64_t old = before.Integer(0);
            if (old == classId) {
                Statement(*this, "UPDATE class_members SET name = ? WHERE player = ?")
                    .Bind(name, AsStored(player))
                    .Run();
                return;
            }
            RemoveMemberLocked(old, player);
        }
        Statement(*this,
                  "INSERT INTO class_members(player, class, name, joined, last_active, "
                  "experience, high_score) VALUES(?, ?, ?, ?, 0, 0, 0)")
            .Bind(AsStored(player), classId, name, now)
            .Run();
    });
}

std::optional<int64_t> ClassDatabase::ClassOfPlayer(uint64_t player) {
    std::lock_guard lock(mutex_);
    Statement find(*this, "SELECT class FROM class_members WHERE player = ?");
    find.Bind(AsStored(player));
    if (!find.Step()) {
        return std::nullopt;
    }
    return find.Integer(0);
}

void ClassDatabase::RemoveMember(int64_t classId, uint64_t player) {
    Write([&] { RemoveMemberLocked(classId, player); });
}

// Adds a batch at most once. Its id is inserted first, and an id already there gives false before
// anything is counted. Id and results commit together, so a failure halfway forgets the id too and
// the same batch can be sent again.
bool ClassDatabase::ApplyResults(int64_t classId, uint64_t player, const ResultBatch& batch) {
    return Write([&] {
        if (Statement(*this,
                      "INSERT OR IGNORE INTO class_batches(player, batch, received) "
                      "VALUES(?, ?, ?)")
                .Bind(AsStored(player), batch.id, batch.received)
                .Run() != 1) {
            return false;
        }
        // The oldest ids beyond the window are let go.
        Statement(*this,
                  "DELETE FROM class_batches WHERE player = ?1 AND rowid <= "
                  "(SELECT rowid FROM class_batches WHERE player = ?1 "
                  "ORDER BY rowid DESC LIMIT 1 OFFSET ?2)")
            .Bind(AsStored(player), static_cast<int64_t>(kRememberedBatches))
            .Run();
        int64_t lastActive = batch.received;
        // The solved count and question index are replaced by the batch's values, while
        // last_active never goes back. The player comes from the argument, not from the records.
        for (const SetProgressRecord& set : batch.sets) {
            Statement(*this,
                      "INSERT INTO class_sets(class, player, set_key, solved, question_index, "
                      "last_active) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
                      "ON CONFLICT(class, player, set_key) DO UPDATE SET solved = ?4, "
                      "question_index = ?5, last_active = max(last_active, ?6)")
                .Bind(classId, AsStored(player), set.set, set.solved, set.questionIndex,
                      set.lastActive)
                .Run();
        }
        // Each record counts as one more solve. A first with 2 wrong tries and no help stores
        // solves 1, wrong tries 2, help 0; a second with 1 wrong try and help makes them 2, 3 and
        // 1. Once set, the help and steps flags stay set.
        for (const QuestionRecord& question : batch.questions) {
            Statement(*this,
                      "INSERT INTO class_questions(class, player, set_key, line, solves, "
                      "wrong_tries, help, steps) VALUES(?1, ?2, ?3, ?4, 1, ?5, ?6, ?7) "
                      "ON CONFLICT(class, player, set_key, line) DO UPDATE SET "
                      "solves = solves + 1, wrong_tries = wrong_tries + ?5, "
                      "help = max(help, ?6), steps = max(steps, ?7)")
                .Bind(classId, AsStored(player), question.set, question.line, question.wrongTries,
                      question.help ? 1 : 0, question.steps ? 1 : 0)
                .Run();
        }
        // An absent value is bound as -1. Experience then stays, while a given one replaces it
        // even if lower: 500 becomes 300. The high score only rises, so a stored 900 outlasts 700,
        // and -1 cannot beat the 0 a member starts with.
        Statement(*this,
                  "UPDATE class_members SET last_active = max(last_active, ?1), "
                  "experience = CASE WHEN ?2 < 0 THEN experience ELSE ?2 END, "
                  "high_score = max(high_score, ?3) "
                  "WHERE player = ?4 AND class = ?5")
            .Bind(lastActive, batch.experience.value_or(-1), batch.highScore.value_or(-1),
                  AsStored(player), classId)
            .Run();
        return true;
    });
}

// Collects a class's members, sets and questions; `info` is passed through as given, not read
// again. A class deleted in the meantime gives three empty lists.
ClassSnapshot ClassDatabase::Snapshot(const ClassRecord& info) {
    std::lock_guard lock(mutex_);
    ClassSnapshot snapshot;
    snapshot.info = info;
    // One read transaction, so the three lists agree.
    Execute("BEGIN");
    // mutex_ holds back only this object's threads; the transaction is what keeps another
    // connection's commits out of the later lists. The statements live inside the try block, so
    // they are reset before the COMMIT or ROLLBACK that follows.
    try {
        Statement members(*this,
                          "SELECT player, name, joined, last_active, experience, high_score "
                          "FROM class_members WHERE class = ? ORDER BY joined, player");
        members.Bind(info.id);
        while (members.Step()) {
            snapshot.members.push_back(MemberRecord{
                static_cast<uint64_t>(members.Integer(0)), members.Text(1), members.Integer(2),
                members.Integer(3), members.Integer(4), members.Integer(5)});
        }
        // Sets and questions are read without an ORDER BY, so callers should not count on their
        // order; each row carries its player to match it to a member.
        Statement sets(*this,
                       "SELECT player, set_key, solved, question_index, last_active "
                       "FROM class_sets WHERE class = ?");
        sets.Bind(info.id);
        while (sets.Step()) {
            snapshot.sets.push_back(
                SetProgressRecord{static_cast<uint64_t>(sets.Integer(0)), sets.Text(1),
                                  static_cast<int32_t>(sets.Integer(2)),
                                  static_cast<int32_t>(sets.Integer(3)), sets.Integer(4)});
        }
        Statement questions(*this,
                            "SELECT player, set_key, line, solves, wrong_tries, help, steps "
                            "FROM class_questions WHERE class = ?");
        questions.Bind(info.id);
        while (questions.Step()) {
            snapshot.questions.push_back(
                QuestionRecord{static_cast<uint64_t>(questions.Integer(0)), questions.Text(1),
                               questions.Text(2), static_cast<int32_t>(questions.Integer(3)),
                               static_cast<int32_t>(questions.Integer(4)),
                               questions.Integer(5) != 0, questions.Integer(6) != 0});
        }
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    Execute("COMMIT");
    return snapshot;
}

// The database chooses the id, which is returned, and any id in `lesson` is not used. A class that
// does not exist breaks the foreign key and throws.
int64_t ClassDatabase::AddLesson(int64_t classId, const LessonRecord& lesson) {
    return Write([&] {
        Statement(*this,
                  "INSERT INTO class_lessons(class, title, operation, shipped, text, questions, "
                  "created) VALUES(?, ?, ?, ?, ?, ?, ?)")
            .Bind(classId, lesson.title, lesson.operation, lesson.shipped, lesson.text,
                  lesson.questions, lesson.created)
            .Run();
        return static_cast<int64_t>(sqlite3_last_insert_rowid(db_));
    });
}

// Lists lessons by rising id, each with its full text. An unknown class gives an empty list, the
// same as a class without lessons.
std::vector<LessonRecord> ClassDatabase::Lessons(int64_t classId) {
    std::lock_guard lock(mutex_);
    Statement list(*this,
                   "SELECT id, title, operation, shipped, text, questions, created "
                   "FROM class_lessons WHERE class = ? ORDER BY id");
    list.Bind(classId);
    std::vector<LessonRecord> lessons;
    while (list.Step()) {
        lessons.push_back(LessonRecord{list.Integer(0), list.Text(1), list.Text(2), list.Text(3),
                                       list.Text(4), static_cast<int32_t>(list.Integer(5)),
                                       list.Integer(6)});
    }
    return lessons;
}

}  // namespace zalvoria
