/*
 * Stores teachers, their sessions and failed attempts, classes, members, results and lessons as
 * Redis keys under one prefix. Changes that touch several keys run as Lua scripts, which Redis
 * executes without letting other commands in between, so checks and the writes that follow them
 * belong together. Simple reads are plain commands, and where a method needs two of them it allows
 * for a change in between. Ids come from Redis counters, and replies are turned back into records
 * here. The argument order in each method has to match the ARGV positions its script reads.
 */
#include "server/redis_class_store.h"

#include <algorithm>
#include <cstdio>

#include "server/secure_random.h"
#include "server/store.h"

namespace zalvoria {
namespace {

// Shared by the scripts that take a child's data out of a class. ARGV[1] is the prefix.
constexpr const char* kRemoveMember = R"lua(
local function remove_member(p, class, player)
  redis.call('DEL', p .. 'sets:' .. class .. ':' .. player,
             p .. 'questions:' .. class .. ':' .. player)
  redis.call('SREM', p .. 'members:' .. class, player)
  if redis.call('HGET', p .. 'member:' .. player, 'class') == class then
    redis.call('DEL', p .. 'member:' .. player)
  end
end
local function remove_class(p, class)
  for _, player in ipairs(redis.call('SMEMBERS', p .. 'members:' .. class)) do
    remove_member(p, class, player)
  end
  for _, lesson in ipairs(redis.call('LRANGE', p .. 'lessons:' .. class, 0, -1)) do
    redis.call('DEL', p .. 'lesson:' .. lesson)
  end
  local info = p .. 'class:' .. class
  local code = redis.call('HGET', info, 'code')
  if code then redis.call('DEL', p .. 'code:' .. code) end
  local teacher = redis.call('HGET', info, 'teacher')
  if teacher then redis.call('SREM', p .. 'classes:' .. teacher, class) end
  redis.call('DEL', info, p .. 'lessons:' .. class, p .. 'members:' .. class)
end
)lua";

// ARGV: prefix, name, hash, now. 1 when added.
const RedisScript kAddTeacher(R"lua(
local p = ARGV[1]
local key = p .. 'teacher:' .. ARGV[2]
if redis.call('EXISTS', key) == 1 then return 0 end
local id = redis.call('INCR', p .. 'next-teacher')
redis.call('HSET', key, 'id', id, 'hash', ARGV[3], 'created', ARGV[4])
redis.call('SET', p .. 'teacher-name:' .. id, ARGV[2])
return 1
)lua");

// ARGV: prefix, name, hash. 1 when set; every session of the teacher ends.
const RedisScript kSetPassword(R"lua(
local p = ARGV[1]
local key = p .. 'teacher:' .. ARGV[2]
if redis.call('EXISTS', key) == 0 then return 0 end
redis.call('HSET', key, 'hash', ARGV[3])
local id = redis.call('HGET', key, 'id')
for _, session in ipairs(redis.call('SMEMBERS', p .. 'sessions:' .. id)) do
  redis.call('DEL', p .. 'session:' .. session)
end
redis.call('DEL', p .. 'sessions:' .. id)
return 1
)lua");

// ARGV: prefix, name. 1 when removed, with their classes and sessions.
const RedisScript kRemoveTeacher(std::string(kRemoveMember) + R"lua(
local p = ARGV[1]
local key = p .. 'teacher:' .. ARGV[2]
local id = redis.call('HGET', key, 'id')
if not id then return 0 end
for _, class in ipairs(redis.call('SMEMBERS', p .. 'classes:' .. id)) do remove_class(p, class) end
for _, session in ipairs(redis.call('SMEMBERS', p .. 'sessions:' .. id)) do
  redis.call('DEL', p .. 'session:' .. session)
end
redis.call('DEL', key, p .. 'teacher-name:' .. id, p .. 'sessions:' .. id, p .. 'classes:' .. id)
return 1
)lua");

// ARGV: prefix, token hash, teacher id, seconds to live.
const RedisScript kAddSession(R"lua(
local p = ARGV[1]
redis.call('SET', p .. 'session:' .. ARGV[2], ARGV[3], 'EX', ARGV[4])
redis.call('SADD', p .. 'sessions:' .. ARGV[3], ARGV[2])
return 1
)lua");

// ARGV: prefix, key, now, member. The failures of the last day are kept.
const RedisScript kAddFailure(R"lua(
local key = ARGV[1] .. 'failures:' .. ARGV[2]
redis.call('ZADD', key, ARGV[3], ARGV[4])
redis.call('ZREMRANGEBYSCORE', key, '-inf', tonumber(ARGV[3]) - 86400)
redis.call('EXPIRE', key, 86400)
return 1
)lua");

// ARGV: prefix, teacher, name, code, now. The new id, or 0 when the code is taken.
const RedisScript kAddClass(R"lua(
local p = ARGV[1]
if redis.call('EXISTS', p .. 'code:' .. ARGV[4]) == 1 then return 0 end
local id = redis.call('INCR', p .. 'next-class')
redis.call('HSET', p .. 'class:' .. id, 'teacher', ARGV[2], 'name', ARGV[3], 'code', ARGV[4],
           'created', ARGV[5])
redis.call('SET', p .. 'code:' .. ARGV[4], id)
redis.call('SADD', p .. 'classes:' .. ARGV[2], id)
return id
)lua");

// ARGV: prefix, class, code. 1 when renewed; the old code goes at once.
const RedisScript kRenewCode(R"lua(
local p = ARGV[1]
local info = p .. 'class:' .. ARGV[2]
if redis.call('EXISTS', p .. 'code:' .. ARGV[3]) == 1 then return 0 end
local old = redis.call('HGET', info, 'code')
if not old then return 0 end
redis.call('DEL', p .. 'code:' .. old)
redis.call('SET', p .. 'code:' .. ARGV[3], ARGV[2])
redis.call('HSET', info, 'code', ARGV[3])
return 1
)lua");

// ARGV: prefix, class.
const RedisScript kRemoveClass(std::string(kRemoveMember) + R"lua(
remove_class(ARGV[1], ARGV[2])
return 1
)lua");

// ARGV: prefix, class, player, name, now.
const RedisScript kJoin(std::string(kRemoveMember) + R"lua(
local p = ARGV[1]
local member = p .. 'member:' .. ARGV[3]
local old = redis.call('HGET', member, 'class')
if old == ARGV[2] then
  redis.call('HSET', member, 'name', ARGV[4])
  return 1
end
if old then remove_member(p, old, ARGV[3]) end
redis.call('HSET', member, 'class', ARGV[2], 'name', ARGV[4], 'joined', ARGV[5], 'last', 0,
           'experience', 0, 'high', 0)
redis.call('SADD', p .. 'members:' .. ARGV[2], ARGV[3])
return 1
)lua");

// ARGV: prefix, class, player.
const RedisScript kRemoveMemberScript(std::string(kRemoveMember) + R"lua(
remove_member(ARGV[1], ARGV[2], ARGV[3])
return 1
)lua");

// ARGV: prefix, class, player, batch id, received, experience (-1: none), high score (-1:
// none), ids kept, set count, then per set: key, solved, question index, last active; then per
// question: set, line, wrong tries, help (0/1), steps (0/1). 1 applied, 0 seen before, -1 not
// a member.
const RedisScript kApplyResults(R"lua(
local p, class, player = ARGV[1], ARGV[2], ARGV[3]
local member = p .. 'member:' .. player
if redis.call('HGET', member, 'class') ~= class then return -1 end
if redis.call('SADD', p .. 'batch-ids:' .. player, ARGV[4]) == 0 then return 0 end
local order = p .. 'batches:' .. player
redis.call('RPUSH', order, ARGV[4])
while redis.call('LLEN', order) > tonumber(ARGV[8]) do
  redis.call('SREM', p .. 'batch-ids:' .. player, redis.call('LPOP', order))
end
local sets = p .. 'sets:' .. class .. ':' .. player
local at = 10
for _ = 1, tonumber(ARGV[9]) do
  local last = tonumber(ARGV[at + 3])
  local before = redis.call('HGET', sets, ARGV[at])
  if before then
    local kept = tonumber(string.match(before, '^[^,]*,[^,]*,(.*)$'))
    if kept > last then last = kept end
  end
  redis.call('HSET', sets, ARGV[at], ARGV[at + 1] .. ',' .. ARGV[at + 2] .. ',' .. last)
  at = at + 4
end
local questions = p .. 'questions:' .. class .. ':' .. player
while at <= #ARGV do
  local field = ARGV[at] .. '\n' .. ARGV[at + 1]
  local solves, wrong, help, steps = 0, 0, 0, 0
  local before = redis.call('HGET', questions, field)
  if before then
    local a, b, c, d = string.match(before, '^(%d+),(%d+),(%d+),(%d+)$')
    solves, wrong, help, steps = tonumber(a), tonumber(b), tonumber(c), tonumber(d)
  end
  solves = solves + 1
  wrong = wrong + tonumber(ARGV[at + 2])
  help = math.max(help, tonumber(ARGV[at + 3]))
  steps = math.max(steps, tonumber(ARGV[at + 4]))
  redis.call('HSET', questions, field, solves .. ',' .. wrong .. ',' .. help .. ',' .. steps)
  at = at + 5
end
local received = tonumber(ARGV[5])
if received > tonumber(redis.call('HGET', member, 'last') or 0) then
  redis.call('HSET', member, 'last', received)
end
if tonumber(ARGV[6]) >= 0 then redis.call('HSET', member, 'experience', ARGV[6]) end
if tonumber(ARGV[7]) > tonumber(redis.call('HGET', member, 'high') or 0) then
  redis.call('HSET', member, 'high', ARGV[7])
end
return 1
)lua");

// ARGV: prefix, class. Per member: player, name, joined, last, experience, high, the sets'
// hash (flat) and the questions' hash (flat).
const RedisScript kSnapshot(R"lua(
local p, class = ARGV[1], ARGV[2]
local out = {}
for _, player in ipairs(redis.call('SMEMBERS', p .. 'members:' .. class)) do
  local m = redis.call('HMGET', p .. 'member:' .. player, 'name', 'joined', 'last', 'experience',
                       'high')
  table.insert(out, {player, m[1] or '', m[2] or '0', m[3] or '0', m[4] or '0', m[5] or '0',
                     redis.call('HGETALL', p .. 'sets:' .. class .. ':' .. player),
                     redis.call('HGETALL', p .. 'questions:' .. class .. ':' .. player)})
end
return out
)lua");

// ARGV: prefix, class, title, operation, shipped, text, questions, created. The new id.
const RedisScript kAddLesson(R"lua(
local p = ARGV[1]
local id = redis.call('INCR', p .. 'next-lesson')
redis.call('HSET', p .. 'lesson:' .. id, 'title', ARGV[3], 'operation', ARGV[4], 'shipped',
           ARGV[5], 'text', ARGV[6], 'questions', ARGV[7], 'created', ARGV[8])
redis.call('RPUSH', p .. 'lessons:' .. ARGV[2], id)
return id
)lua");

// ARGV: prefix, class. Per lesson: id, title, operation, shipped, text, questions, created.
const RedisScript kLessons(R"lua(
local p = ARGV[1]
local out = {}
for _, id in ipairs(redis.call('LRANGE', p .. 'lessons:' .. ARGV[2], 0, -1)) do
  local l = redis.call('HMGET', p .. 'lesson:' .. id, 'title', 'operation', 'shipped', 'text',
                       'questions', 'created')
  table.insert(out, {id, l[1] or '', l[2] or '', l[3] or '', l[4] or '', l[5] or '0', l[6] or '0'})
end
return out
)lua");

// Writes the id as 16 upper-case hex digits with leading zeros, so a player has exactly one
// spelling in key names and sets: 255 becomes 00000000000000FF. Snapshot reads it back in base 16.
// The buffer's seventeenth byte is for the terminator.
std::string PlayerKey(uint64_t player) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(player));
    return text;
}

// Gives 0 for empty text, text that does not start with a number and numbers out of range, so an
// absent or odd field does not throw. std::stoll stops at the first other character, so "12x"
// gives 12.
int64_t Number(std::string_view text) {
    try {
        return text.empty() ? 0 : std::stoll(std::string(text));
    } catch (const std::exception&) {
        return 0;
    }
}

// Three or four numbers joined by commas.
std::vector<int64_t> Numbers(std::string_view text) {
    std::vector<int64_t> numbers;
    size_t start = 0;
    // The `<=` lets a final empty piece count: "5," gives 5 and 0, and empty text gives a single
    // 0. The result therefore has at least one number, but callers still set the length they need.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        size_t end = comma == std::string_view::npos ? text.size() : comma;
        numbers.push_back(Number(text.substr(start, end - start)));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return numbers;
}

}  // namespace

// The added "class:" sets these keys apart from others under the same server prefix. With prefix
// "x:", class 7 is the hash "x:class:class:7". Scripts receive this longer prefix as ARGV[1] and
// build their key names from it.
RedisClassStore::RedisClassStore(RedisPool& redis, const std::string& prefix)
    : redis_(redis), prefix_(prefix + "class:") {}

// False when the name is taken, in which case the stored hash stays as it was. Because the check
// and the write are one script, two simultaneous calls for a name cannot both succeed. The script
// also writes the name under the new id, which SessionTeacher needs to get from an id to a name.
bool RedisClassStore::AddTeacher(const std::string& name, const std::string& passwordHash,
                                 int64_t now) {
    return redis_.Borrow()
               ->Run(kAddTeacher, {prefix_, name, passwordHash, std::to_string(now)})
               .Integer() == 1;
}

// False for an unknown name, without creating anything. On success the script finds the teacher's
// sessions through the set that AddSession fills and deletes them together with the set. The set
// can still list sessions that have expired; deleting those keys does nothing.
bool RedisClassStore::SetTeacherPassword(const std::string& name, const std::string& passwordHash) {
    return redis_.Borrow()->Run(kSetPassword, {prefix_, name, passwordHash}).Integer() == 1;
}

// False when there is no such teacher. The classes go first, with their members, results, lessons
// and join codes, then the sessions and the teacher's own keys. The script loops over a copy of
// the class list, so remove_class may take classes out of the underlying set meanwhile.
bool RedisClassStore::RemoveTeacher(const std::string& name) {
    return redis_.Borrow()->Run(kRemoveTeacher, {prefix_, name}).Integer() == 1;
}

std::optional<TeacherRecord> RedisClassStore::TeacherNamed(const std::string& name) {
    RedisReply reply =
        redis_.Borrow()->Command({"HMGET", prefix_ + "teacher:" + name, "id", "hash"});
    // HMGET answers with one element per requested field even when the key is missing, so an
    // unknown teacher shows up as a nil id, not as an empty reply.
    if (reply.Size() != 2 || reply.At(0).IsNil()) {
        return std::nullopt;
    }
    return TeacherRecord{Number(reply.At(0).Text()), name, std::string(reply.At(1).Text())};
}

// `expires` is a point in time, but the script wants seconds to live. These are worked out from
// the clock of Redis, since Redis is what ends the session, so a difference between the two
// machines' clocks does not change when that happens.
void RedisClassStore::AddSession(const std::string& tokenHash, int64_t teacher, int64_t expires) {
    auto lease = redis_.Borrow();
    RedisReply now = lease->Command({"TIME"});
    // If Redis reads 940 and the session expires at 1000, it lives 60 seconds. SET with EX refuses
    // zero and negative times, so an expiry already past becomes 1 second.
    int64_t seconds = std::max<int64_t>(1, expires - Number(now.At(0).Text()));
    lease->Run(kAddSession, {prefix_, tokenHash, std::to_string(teacher), std::to_string(seconds)});
}

// `now` is not needed because Redis drops the session key by itself when its time is up. The
// record comes back with an empty password hash, so it serves to identify the teacher, not to
// check a password.
std::optional<TeacherRecord> RedisClassStore::SessionTeacher(const std::string& tokenHash,
                                                             int64_t /*now*/) {
    auto lease = redis_.Borrow();
    RedisReply id = lease->Command({"GET", prefix_ + "session:" + tokenHash});
    if (id.IsNil()) {
        return std::nullopt;
    }
    RedisReply name = lease->Command({"GET", prefix_ + "teacher-name:" + std::string(id.Text())});
    // The teacher can be removed between the two reads; the session then counts as ended.
    if (name.IsNil()) {
        return std::nullopt;
    }
    return TeacherRecord{Number(id.Text()), std::string(name.Text()), ""};
}

// Deleting this key is enough to end the session, as SessionTeacher looks at nothing else to
// decide whether it is valid. Removing an unknown session does nothing.
void RedisClassStore::RemoveSession(const std::string& tokenHash) {
    redis_.Borrow()->Command({"DEL", prefix_ + "session:" + tokenHash});
}

// A sorted set holds a member only once, so the time alone would merge two failures in the same
// second into one. The random part after the colon keeps them apart, while the score stays the
// plain time. The script then drops entries a day old or older and lets the whole key expire a day
// after the latest failure.
void RedisClassStore::AddFailure(const std::string& key, int64_t now) {
    redis_.Borrow()->Run(kAddFailure, {prefix_, key, std::to_string(now),
                                       std::to_string(now) + ":" + HexUpper(SecureRandomBytes(8))});
}

// `since` itself is included. Adding a failure trims entries older than a day, so a longer look
// back can miss some.
int RedisClassStore::FailuresSince(const std::string& key, int64_t since) {
    return static_cast<int>(
        redis_.Borrow()
            ->Command({"ZCOUNT", prefix_ + "failures:" + key, std::to_string(since), "+inf"})
            .Integer());
}

// The set is ordered by time, so the first entry from `since` on is the oldest. WITHSCORES makes
// the reply a member followed by its score, hence the size of 2 and the time at index 1. 0 means
// there is no such failure.
int64_t RedisClassStore::OldestFailureSince(const std::string& key, int64_t since) {
    RedisReply first =
        redis_.Borrow()->Command({"ZRANGEBYSCORE", prefix_ + "failures:" + key,
                                  std::to_string(since), "+inf", "WITHSCORES", "LIMIT", "0", "1"});
    return first.Size() == 2 ? Number(first.At(1).Text()) : 0;
}

void RedisClassStore::ClearFailures(const std::string& key) {
    redis_.Borrow()->Command({"DEL", prefix_ + "failures:" + key});
}

// INCR starts at 1 on a new counter, so the script can use 0 to say that the code is taken.
// Nothing has been written then, not even the counter, and the call can be repeated with another
// code.
std::optional<ClassRecord> RedisClassStore::AddClass(int64_t teacher, const std::string& name,
                                                     const std::string& code, int64_t now) {
    int64_t id =
        redis_.Borrow()
            ->Run(kAddClass, {prefix_, std::to_string(teacher), name, code, std::to_string(now)})
            .Integer();
    if (id == 0) {
        return std::nullopt;
    }
    return ClassRecord{id, teacher, name, code, now};
}

// Reads the ids first and then every class by a command of its own: three classes take four
// commands. A class removed in the meantime is left out of the result.
std::vector<ClassRecord> RedisClassStore::ClassesOf(int64_t teacher) {
    RedisReply ids =
        redis_.Borrow()->Command({"SMEMBERS", prefix_ + "classes:" + std::to_string(teacher)});
    std::vector<ClassRecord> classes;
    for (size_t i = 0; i < ids.Size(); ++i) {
        if (std::optional<ClassRecord> info = ClassById(Number(ids.At(i).Text()))) {
            classes.push_back(*info);
        }
    }
    // SMEMBERS promises no order. Ids come from a growing counter, so sorting by id lists the
    // classes in the order they were created.
    std::sort(classes.begin(), classes.end(),
              [](const ClassRecord& a, const ClassRecord& b) { return a.id < b.id; });
    return classes;
}

std::optional<ClassRecord> RedisClassStore::ClassById(int64_t id) {
    RedisReply reply = redis_.Borrow()->Command(
        {"HMGET", prefix_ + "class:" + std::to_string(id), "teacher", "name", "code", "created"});
    // The script that adds a class always writes its teacher, so a nil there means the class does
    // not exist.
    if (reply.Size() != 4 || reply.At(0).IsNil()) {
        return std::nullopt;
    }
    return ClassRecord{id, Number(reply.At(0).Text()), std::string(reply.At(1).Text()),
                       std::string(reply.At(2).Text()), Number(reply.At(3).Text())};
}

// Goes from the code to the class id by one key, without searching the classes. If the class is
// removed before the second read, ClassById gives nullopt and so does this.
std::optional<ClassRecord> RedisClassStore::ClassByCode(const std::string& code) {
    RedisReply id = redis_.Borrow()->Command({"GET", prefix_ + "code:" + code});
    if (id.IsNil()) {
        return std::nullopt;
    }
    std::optional<ClassRecord> info = ClassById(Number(id.Text()));
    // A renewal between the two reads: only the class's current code counts.
    if (info && info->code != code) {
        return std::nullopt;
    }
    return info;
}

// False when the new code is in use, which includes the class's own current code, or when the
// class is gone. The old code's key is deleted in the same script that sets the new one, so no
// reader finds both codes working.
bool RedisClassStore::RenewCode(int64_t classId, const std::string& code) {
    return redis_.Borrow()->Run(kRenewCode, {prefix_, std::to_string(classId), code}).Integer() ==
           1;
}

// The script reads the join code and the teacher from the class's hash before deleting it, since
// they name other keys that must go too. Members lose their results and their membership, and the
// lessons are deleted one by one from the class's list.
void RedisClassStore::RemoveClass(int64_t classId) {
    redis_.Borrow()->Run(kRemoveClass, {prefix_, std::to_string(classId)});
}

// A player is in one class at a time. Joining the same class again only updates the name and keeps
// the progress. Joining another class deletes the results from the old one and starts the member
// record afresh, with experience, high score and last activity at 0. The script does not look
// whether the class exists, so the caller must have found it first.
void RedisClassStore::Join(int64_t classId, uint64_t player, const std::string& name, int64_t now) {
    redis_.Borrow()->Run(
        kJoin, {prefix_, std::to_string(classId), PlayerKey(player), name, std::to_string(now)});
}

std::optional<int64_t> RedisClassStore::ClassOfPlayer(uint64_t player) {
    RedisReply reply =
        redis_.Borrow()->Command({"HGET", prefix_ + "member:" + PlayerKey(player), "class"});
    if (reply.IsNil()) {
        return std::nullopt;
    }
    return Number(reply.Text());
}

// The script deletes the member record only if it still names this class. A removal that arrives
// after the player has joined another class therefore leaves the new membership alone.
void RedisClassStore::RemoveMember(int64_t classId, uint64_t player) {
    redis_.Borrow()->Run(kRemoveMemberScript,
                         {prefix_, std::to_string(classId), PlayerKey(player)});
}

// Adds a batch to a player's results at most once while its id is remembered. That matters because
// solves and wrong tries are summed, so a repeat would count double. Membership is checked before
// the id is recorded, so a batch refused for a non-member can still be applied after Join.
// Remembered ids belong to the player and not to the class; beyond kRememberedBatches the oldest
// is forgotten. False covers both a batch seen before and a player who is not in the class.
bool RedisClassStore::ApplyResults(int64_t classId, uint64_t player, const ResultBatch& batch) {
    std::vector<std::string> arguments = {prefix_,
                                          std::to_string(classId),
                                          PlayerKey(player),
                                          batch.id,
                                          std::to_string(batch.received),
                                          std::to_string(batch.experience.value_or(-1)),
                                          std::to_string(batch.highScore.value_or(-1)),
                                          std::to_string(kRememberedBatches),
                                          std::to_string(batch.sets.size())};
    // Four values per set, starting at ARGV[10]. The script overwrites the solved count and the
    // question index with the new ones, but keeps the later of the two last-active times, so a
    // batch arriving late does not turn that time back.
    for (const SetProgressRecord& set : batch.sets) {
        arguments.insert(arguments.end(),
                         {set.set, std::to_string(set.solved), std::to_string(set.questionIndex),
                          std::to_string(set.lastActive)});
    }
    // Five values per question, and no count: the script reads to the end of ARGV, so the
    // questions must come last. With two sets they start at ARGV[18]. Each record adds one solve
    // and its wrong tries, while help and steps stay 1 once they have been 1.
    for (const QuestionRecord& question : batch.questions) {
        arguments.insert(arguments.end(),
                         {question.set, question.line, std::to_string(question.wrongTries),
                          question.help ? "1" : "0", question.steps ? "1" : "0"});
    }
    return redis_.Borrow()->Run(kApplyResults, arguments).Integer() == 1;
}

// One script reads the whole class, so members and results belong to the same moment. `info` is
// taken over as given and not read again. The script puts '' or '0' in place of absent fields,
// which keeps the positions in a row fixed.
ClassSnapshot RedisClassStore::Snapshot(const ClassRecord& info) {
    RedisReply reply = redis_.Borrow()->Run(kSnapshot, {prefix_, std::to_string(info.id)});
    ClassSnapshot snapshot;
    snapshot.info = info;
    for (size_t i = 0; i < reply.Size(); ++i) {
        RedisReply row = reply.At(i);
        // The reverse of PlayerKey. Unlike Number, std::stoull throws when the text is not
        // hexadecimal.
        uint64_t player = std::stoull(std::string(row.At(0).Text()), nullptr, 16);
        snapshot.members.push_back(MemberRecord{
            player, std::string(row.At(1).Text()), Number(row.At(2).Text()),
            Number(row.At(3).Text()), Number(row.At(4).Text()), Number(row.At(5).Text())});
        RedisReply sets = row.At(6);
        // HGETALL arrives flat, as field, value, field, value, hence the step of 2. An empty hash
        // skips the loop.
        for (size_t s = 0; s + 1 < sets.Size(); s += 2) {
            std::vector<int64_t> values = Numbers(sets.At(s + 1).Text());
            // Makes the three reads below valid whatever was stored: "4,2" becomes 4, 2, 0.
            values.resize(3);
            snapshot.sets.push_back(SetProgressRecord{player, std::string(sets.At(s).Text()),
                                                      static_cast<int32_t>(values[0]),
                                                      static_cast<int32_t>(values[1]), values[2]});
        }
        RedisReply questions = row.At(7);
        for (size_t q = 0; q + 1 < questions.Size(); q += 2) {
            std::string_view field = questions.At(q).Text();
            // The script joined set and line with a newline. The split is at the first one, so a
            // set's name must not contain a newline, while a line could. Without any newline, the
            // whole field is taken as the set and the line is empty.
            size_t newline = field.find('\n');
            std::vector<int64_t> values = Numbers(questions.At(q + 1).Text());
            // The order is solves, wrong tries, help, steps, as the script for ApplyResults writes
            // them; the last two are flags kept as 0 or 1.
            values.resize(4);
            snapshot.questions.push_back(QuestionRecord{
                player, std::string(field.substr(0, newline)),
                newline == std::string_view::npos ? "" : std::string(field.substr(newline + 1)),
                static_cast<int32_t>(values[0]), static_cast<int32_t>(values[1]), values[2] != 0,
                values[3] != 0});
        }
    }
    // Members in the order they joined, as the SQLite store gives them.
    std::sort(snapshot.members.begin(), snapshot.members.end(),
              [](const MemberRecord& a, const MemberRecord& b) {
                  // Players who joined in the same second are ordered by id, so repeated snapshots
                  // list them alike although SMEMBERS has no order.
                  return a.joined != b.joined ? a.joined < b.joined : a.player < b.player;
              });
    return snapshot;
}

// The new id comes from one counter shared by the lessons of all classes. The script appends it to
// the class's list, which is what gives Lessons its order and lets RemoveClass find the lesson
// again.
int64_t RedisClassStore::AddLesson(int64_t classId, const LessonRecord& lesson) {
    return redis_.Borrow()
        ->Run(kAddLesson,
              {prefix_, std::to_string(classId), lesson.title, lesson.operation, lesson.shipped,
               lesson.text, std::to_string(lesson.questions), std::to_string(lesson.created)})
        .Integer();
}

// Gives the lessons in the order they were added; a class without lessons, or an unknown one,
// gives an empty list.
std::vector<LessonRecord> RedisClassStore::Lessons(int64_t classId) {
    RedisReply reply = redis_.Borrow()->Run(kLessons, {prefix_, std::to_string(classId)});
    std::vector<LessonRecord> lessons;
    for (size_t i = 0; i < reply.Size(); ++i) {
        RedisReply row = reply.At(i);
        // The positions follow the table built in the script: id first, then the fields in the
        // order HMGET asks for them. A field added to one has to be added to the other at the same
        // place.
        lessons.push_back(LessonRecord{
            Number(row.At(0).Text()), std::string(row.At(1).Text()), std::string(row.At(2).Text()),
            std::string(row.At(3).Text()), std::string(row.At(4).Text()),
            static_cast<int32_t>(Number(row.At(5).Text())), Number(row.At(6).Text())});
    }
    return lessons;
}

}  // namespace zalvoria
