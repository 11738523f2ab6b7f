#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zalvoria {

// What the classroom keeps: teachers and their logins, classes with their join codes, the
// children who joined (by player id and the name they chose), their progress and per-question
// results, and the lessons their teacher made. Times are Unix seconds.

struct TeacherRecord {
    int64_t id = 0;
    std::string name;
    // As made by HashPassword.
    std::string passwordHash;
};

struct ClassRecord {
    int64_t id = 0;
    int64_t teacher = 0;
    std::string name;
    std::string code;
    int64_t created = 0;
};

struct MemberRecord {
    uint64_t player = 0;
    std::string name;
    int64_t joined = 0;
    int64_t lastActive = 0;
    int64_t experience = 0;
    int64_t highScore = 0;
};

// One set as a child's game last reported it.
struct SetProgressRecord {
    uint64_t player = 0;
    std::string set;
    int32_t solved = 0;
    int32_t questionIndex = 0;
    int64_t lastActive = 0;
};

// One question line of one set for one child, summed over every time it was solved.
struct QuestionRecord {
    uint64_t player = 0;
    std::string set;
    std::string line;
    int32_t solves = 0;
    int32_t wrongTries = 0;
    bool help = false;
    bool steps = false;
};

struct LessonRecord {
    int64_t id = 0;
    std::string title;
    std::string operation;
    // A shipped set the game has ("add/easy-set1"), or empty when `text` holds the set.
    std::string shipped;
    std::string text;
    int32_t questions = 0;
    int64_t created = 0;
};

// One batch of results from one child's game, applied whole and only once (by its id).
struct ResultBatch {
    std::string id;
    int64_t received = 0;
    std::optional<int64_t> experience;
    std::optional<int64_t> highScore;
    std::vector<SetProgressRecord> sets;
    // Each an answer to add: solves 1, its wrong tries and whether help or steps were used.
    std::vector<QuestionRecord> questions;
};

// Everything the teacher's page shows of one class.
struct ClassSnapshot {
    ClassRecord info;
    std::vector<MemberRecord> members;
    std::vector<SetProgressRecord> sets;
    std::vector<QuestionRecord> questions;
};

// The classroom's storage, behind which SQLite (ClassDatabase) or a shared Redis
// (RedisClassStore) keeps it. Every write is durable when the call returns. Thread-safe; a
// second process (`zalvoria-server teacher add`) may write beside a running server.
class ClassStore {
public:
    virtual ~ClassStore() = default;

    // False when a teacher of that name is there already.
    virtual bool AddTeacher(const std::string& name, const std::string& passwordHash,
                            int64_t now) = 0;
    // False when there is no such teacher. Ends every login of theirs.
    virtual bool SetTeacherPassword(const std::string& name, const std::string& passwordHash) = 0;
    // With their classes, the children's data in them and their lessons. False for none.
    virtual bool RemoveTeacher(const std::string& name) = 0;
    virtual std::optional<TeacherRecord> TeacherNamed(const std::string& name) = 0;

    virtual void AddSession(const std::string& tokenHash, int64_t teacher, int64_t expires) = 0;
    // The teacher whose login it is, while it has not expired at `now`.
    virtual std::optional<TeacherRecord> SessionTeacher(const std::string& tokenHash,
                                                        int64_t now) = 0;
    virtual void RemoveSession(const std::string& tokenHash) = 0;

    // Failures (wrong passwords, wrong join codes) counted under a key, within a window.
    virtual void AddFailure(const std::string& key, int64_t now) = 0;
    virtual int FailuresSince(const std::string& key, int64_t since) = 0;
    // The oldest failure under `key` since `since` (0 when none): when the window frees up.
    virtual int64_t OldestFailureSince(const std::string& key, int64_t since) = 0;
    virtual void ClearFailures(const std::string& key) = 0;

    // A new class with `code`; nullopt when that code is taken.
    virtual std::optional<ClassRecord> AddClass(int64_t teacher, const std::string& name,
                                                const std::string& code, int64_t now) = 0;
    virtual std::vector<ClassRecord> ClassesOf(int64_t teacher) = 0;
    virtual std::optional<ClassRecord> ClassById(int64_t id) = 0;
    virtual std::optional<ClassRecord> ClassByCode(const std::string& code) = 0;
    // False when `code` is taken; the old code stops working at once.
    virtual bool RenewCode(int64_t classId, const std::string& code) = 0;
    // With its children's data and lessons.
    virtual void RemoveClass(int64_t classId) = 0;

    // Joins `player` to the class, leaving (with its data) any class joined before; joining
    // the same class again keeps the data and takes the new name.
    virtual void Join(int64_t classId, uint64_t player, const std::string& name, int64_t now) = 0;
    virtual std::optional<int64_t> ClassOfPlayer(uint64_t player) = 0;
    // The child leaves the class: everything the class had of them goes.
    virtual void RemoveMember(int64_t classId, uint64_t player) = 0;
    // False (and nothing changed) when a batch with this id was applied for the player before.
    virtual bool ApplyResults(int64_t classId, uint64_t player, const ResultBatch& batch) = 0;
    virtual ClassSnapshot Snapshot(const ClassRecord& info) = 0;

    virtual int64_t AddLesson(int64_t classId, const LessonRecord& lesson) = 0;
    virtual std::vector<LessonRecord> Lessons(int64_t classId) = 0;
};

// How many batch ids are remembered per child: a game resends a batch until it is answered,
// and it never has more than a few unanswered, so a window of this many catches every resend.
inline constexpr size_t kRememberedBatches = 256;

}  // namespace zalvoria
