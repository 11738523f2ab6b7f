#pragma once

#include <string>

#include "server/class_store.h"
#include "server/redis_client.h"

namespace zalvoria {

// The classroom in a shared Redis, beside the boards, under PREFIX + "class:" (PREFIX being
// RedisLeaderboard's, "zalvoria:TITLEID:"). Every change is one Lua script, which Redis runs
// whole and alone, so the servers sharing it never see half of one; reads of a class are one
// script too. What is kept:
//
//   teacher:NAME {id, hash}, teacher-name:ID, next-teacher; session:HASH (teacher id, with
//   Redis's expiry); failures:KEY (a sorted set of times); class:ID {teacher, name, code,
//   created}, classes:TEACHER (ids), code:CODE (id), next-class; member:PLAYER {class, name,
//   joined, last, experience, high}, members:CLASS (players); sets:CLASS:PLAYER and
//   questions:CLASS:PLAYER (hashes of one line of values per set and per question);
//   batches:PLAYER (the last ids, oldest first) with batch-ids:PLAYER (the same as a set);
//   lesson:ID, lessons:CLASS (ids), next-lesson.
class RedisClassStore : public ClassStore {
public:
    RedisClassStore(RedisPool& redis, const std::string& prefix);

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

private:
    RedisPool& redis_;
    std::string prefix_;
};

}  // namespace zalvoria
