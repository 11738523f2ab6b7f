#pragma once

#include <sqlite3.h>

#include <mutex>
#include <string>
#include <unordered_map>

#include "server/class_store.h"

namespace zalvoria {

// Where the classroom of the boards' database `boards` is kept: a database file of its own
// beside it, "FILE.classes", so the boards' commits never wait for a classroom's write.
std::string ClassDatabasePath(const std::string& boards);

// The classroom in SQLite, in a database file of its own (see ClassDatabasePath). Every change is
// one transaction, on disk when it returns (WAL; the log is flushed after the write lock is let go,
// so the class page's reads never wait for a flush). Statements take bound parameters only; no text
// from a request ever becomes SQL. Other processes may use the file at the same time (a busy file
// is waited for).
class ClassDatabase : public ClassStore {
public:
    // Opens or creates the tables in the database at `path`; throws StoreError. `prepareLog`
    // gives the log its room at the start (the server's own connection, never one beside a
    // running server).
    explicit ClassDatabase(const std::string& path, bool prepareLog = true);
    ~ClassDatabase() override;
    ClassDatabase(const ClassDatabase&) = delete;
    ClassDatabase& operator=(const ClassDatabase&) = delete;

    bool AddTeacher(const std::string& name, const std::string& passwordHash, int64_t now) override;
    bool SetTeacherPassword(const std::string& name, const std::string& passwordHash) override;
    bool RemoveTeacher(const std::string& name) override;
    std::optional<TeacherRecord> TeacherNamed(const std::string& name) override;

    void AddSession(const std::string& tokenHash, int64_t teacher, int64_t expires) override;
    std::optional<TeacherRecord> SessionTeacher(const std::string& tokenHash, int64_t now) override;
    void RemoveSession(const std::string& tokenHash) override;

    void AddFailure(const std::string& key, int64_t now) override;
    int FailuresSince(const std::string& key, int64_t since) override;
    int64_t OldestFailureSince(const std::string& key, int64_t since) override;
    void ClearFailures(const std::string& key) override;

    std::optional<ClassRecord> AddClass(int64_t teacher, const std::string& name,
                                        const std::string& code, int64_t now) override;
    std::vector<ClassRecord> ClassesOf(int64_t teacher) override;
    std::optional<ClassRecord> ClassById(int64_t id) override;
    std::optional<ClassRecord> ClassByCode(const std::string& code) override;
    bool RenewCode(int64_t classId, const std::string& code) override;
    void RemoveClass(int64_t classId) override;

    void Join(int64_t classId, uint64_t player, const std::string& name, int64_t now) override;
    std::optional<int64_t> ClassOfPlayer(uint64_t player) override;
    void RemoveMember(int64_t classId, uint64_t player) override;
    bool ApplyResults(int64_t classId, uint64_t player, const ResultBatch& batch) override;
    ClassSnapshot Snapshot(const ClassRecord& info) override;

    int64_t AddLesson(int64_t classId, const LessonRecord& lesson) override;
    std::vector<LessonRecord> Lessons(int64_t classId) override;

    class Statement;

private:
    void Execute(const char* sql);
    // Runs `work` inside one write transaction (BEGIN IMMEDIATE ... COMMIT), rolled back when
    // it throws.
    template <typename Work>
    auto Transaction(Work&& work);
    // Transaction under the lock, then the log flushed without it: durable when it returns.
    template <typename Work>
    auto Write(Work&& work);
    void SyncLog();
    void PrepareLogSpace(const char* log);
    void RemoveMemberLocked(int64_t classId, uint64_t player);
    void RemoveClassLocked(int64_t classId);

    // The statement for `sql`, prepared at its first use (with the lock held).
    sqlite3_stmt* Cached(const std::string& sql);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
    // The write-ahead log, opened again to flush it; a failed flush stops every later write.
    int logFile_ = -1;
    bool broken_ = false;
};

}  // namespace zalvoria
