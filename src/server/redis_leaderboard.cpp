#include "server/redis_leaderboard.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "server/call_answers.h"
#include "server/call_requests.h"
#include "server/display_name.h"
#include "server/envelope.h"
#include "server/keyed_hash.h"
#include "server/redis_pipe.h"
#include "server/secure_random.h"
#include "server/tickets.h"
#include "server/update_ids.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kSecretBytes = 32;
constexpr int kMostIdTries = 8;
// Where a call's own arguments start in ARGV, after CallerArguments'.
constexpr int kCallArguments = 12;

// What every call's script starts with. ARGV: 1 prefix, 2 now (seconds, with fractions),
// 3 now (whole seconds), 4 the client's address, 5-7 its limit, seconds per call and seconds
// its bucket is kept (limit '0': none), 8 the hash of the ticket ('' for none), 9-11 the
// player's limit likewise.
//
// caller(withTicket) counts the call against the address's rate, then with a ticket checks it
// and counts the call against its player's rate: the player's id ('' without a ticket), or nil
// and the reply to give: {'limited', seconds to wait} or {'unauthenticated'}.
const std::string kCallerChecks = R"lua(
local p = ARGV[1]
local function take(key, limit, per, now, keep)
  local bucket = redis.call('HMGET', key, 'tokens', 'at')
  local tokens = tonumber(bucket[1]) or limit
  local at = tonumber(bucket[2]) or now
  if now > at then
    tokens = math.min(limit, tokens + (now - at) / per)
    at = now
  end
  local wait = 0
  if tokens >= 1 then
    tokens = tokens - 1
  else
    wait = math.max(1, math.ceil((1 - tokens) * per))
  end
  redis.call('HSET', key, 'tokens', string.format('%.17g', tokens), 'at', string.format('%.17g', at))
  redis.call('EXPIRE', key, keep)
  return wait
end
local function caller(withTicket)
  local now = tonumber(ARGV[2])
  if ARGV[5] ~= '0' then
    local wait = take(p .. 'calls:address:' .. ARGV[4], tonumber(ARGV[5]), tonumber(ARGV[6]), now, ARGV[7])
    if wait > 0 then return nil, {'limited', wait} end
  end
  if not withTicket then return '' end
  if ARGV[8] == '' then return nil, {'unauthenticated'} end
  local held = redis.call('GET', p .. 'ticket:' .. ARGV[8])
  if not held then return nil, {'unauthenticated'} end
  local space = string.find(held, ' ', 1, true)
  if not space then return nil, {'unauthenticated'} end
  local id = string.sub(held, 1, space - 1)
  local expires = tonumber(string.sub(held, space + 1)) or 0
  if #id ~= 16 or not string.match(id, '^%x+$') or expires <= tonumber(ARGV[3]) then
    return nil, {'unauthenticated'}
  end
  if ARGV[9] ~= '0' then
    local wait = take(p .. 'calls:player:' .. id, tonumber(ARGV[9]), tonumber(ARGV[10]), now, ARGV[11])
    if wait > 0 then return nil, {'limited', wait} end
  end
  return id
end
)lua";

// The rows within the first `topRows` of a board are kept so packed in `top:{statistic}`
// (hash: "first:count" -> rows), as most reads of a board are of its top: a read of them again
// costs Redis one HGET instead of reading every member and name. The update that changes a
// position there and the rename of a player standing there drop the board's kept rows
// (dropTopIfWithin; keepsTop spares the look when nothing is kept); what is changed in Redis by
// other means shows once they expire, `topLifetime` ms after they were first kept. Keeping rows
// also marks the board's `at:` hash (field topMark), so an update reads with its player's member
// whether the board may keep any, and looks no further when it is unmarked; the mark goes once
// an update finds nothing kept.
const std::string kTopRows = R"lua(
local topRows = 100
local topLifetime = 2000
local topMark = '~top'
local function keepsTop(name)
  return redis.call('EXISTS', p .. 'top:' .. name) == 1
end
local function dropTopIfWithin(name, member)
  if not member then return false end
  local rank = redis.call('ZRANK', p .. 'board:' .. name, member)
  if rank and rank < topRows then
    redis.call('DEL', p .. 'top:' .. name)
    return true
  end
  return false
end
)lua";

// A call the server refused before its store's checks: ARGV[12] '1' when the refusal comes
// after the ticket's check. {'refused'} once the checks before it pass.
const RedisScript kRefusal(kCallerChecks + R"lua(
local id, early = caller(ARGV[12] == '1')
if not id then return early end
return {'refused'}
)lua");

// ARGV 12 on: custom id hash, create ('1'), new player id, ticket hash, ticket value, ticket
// seconds, tickets kept, then the new accounts' limit, seconds per account and seconds its
// bucket is kept (by the client's address). {'missing'}, {'collision'} (the new id is taken:
// try another), or {'ok', id, newly created (0/1), previous login, display name or nil}.
const RedisScript kLogin(kCallerChecks + R"lua(
local checked, early = caller(false)
if not checked then return early end
local now = ARGV[3]
local id = redis.call('HGET', p .. 'customs', ARGV[12])
local newly = 0
if not id then
  if ARGV[13] ~= '1' then return {'missing'} end
  id = ARGV[14]
  if redis.call('EXISTS', p .. 'player:' .. id) == 1 then return {'collision'} end
  if ARGV[19] ~= '0' then
    local wait = take(p .. 'accounts:' .. ARGV[4], tonumber(ARGV[19]), tonumber(ARGV[20]), tonumber(ARGV[2]), ARGV[21])
    if wait > 0 then return {'limited', wait} end
  end
  redis.call('HSET', p .. 'customs', ARGV[12], id)
  redis.call('HSET', p .. 'player:' .. id, 'created', now, 'last', now)
  newly = 1
end
local player = p .. 'player:' .. id
local previous = redis.call('HGET', player, 'last') or now
redis.call('HSET', player, 'last', now)
redis.call('SET', p .. 'ticket:' .. ARGV[15], id .. ' ' .. ARGV[16], 'EX', ARGV[17])
local held = p .. 'tickets:' .. id
redis.call('ZADD', held, redis.call('HINCRBY', player, 'tickets', 1), ARGV[15])
local extra = redis.call('ZCARD', held) - tonumber(ARGV[18])
if extra > 0 then
  local old = redis.call('ZPOPMIN', held, extra)
  for i = 1, #old, 2 do redis.call('DEL', p .. 'ticket:' .. old[i]) end
end
return {'ok', id, newly, previous, redis.call('HGET', p .. 'shown', id)}
)lua");

// ARGV 12 on: name, name key, look-alike key. {'taken'}, {'same'} or {'set'}.
const RedisScript kRename(kCallerChecks + kTopRows + R"lua(
local id, early = caller(true)
if not id then return early end
local owner = redis.call('HGET', p .. 'names', ARGV[13])
if owner and owner ~= id then return {'taken'} end
if redis.call('HGET', p .. 'shown', id) == ARGV[12] then return {'same'} end
local alike = redis.call('HGET', p .. 'looks', ARGV[14])
if alike and alike ~= id then return {'taken'} end
local player = p .. 'player:' .. id
local old = redis.call('HGET', player, 'key')
if old then redis.call('HDEL', p .. 'names', old) end
local oldLook = redis.call('HGET', player, 'look')
if oldLook and redis.call('HGET', p .. 'looks', oldLook) == id then
  redis.call('HDEL', p .. 'looks', oldLook)
end
redis.call('HSET', p .. 'names', ARGV[13], id)
redis.call('HSET', p .. 'looks', ARGV[14], id)
redis.call('HSET', p .. 'shown', id, ARGV[12])
redis.call('HSET', player, 'key', ARGV[13], 'look', ARGV[14])
for _, name in ipairs(redis.call('SMEMBERS', p .. 'tops')) do
  if not keepsTop(name) then
    redis.call('SREM', p .. 'tops', name)
  else
    dropTopIfWithin(name, redis.call('HGET', p .. 'at:' .. name, id))
  end
end
return {'set'}
)lua");

// ARGV 12 on: update id ('' for none), window size, count, then per statistic: name,
// aggregation (L, N, X or S for Last, Min, Max, Sum), value. All or nothing: {'overflow', name}
// changes nothing; {'ok'}, also for an update id the window holds (then nothing changes either).
const RedisScript kUpdate(kCallerChecks + kTopRows + R"lua(
local id, early = caller(true)
if not id then return early end
local applied = p .. 'updates:' .. id
if ARGV[12] ~= '' and redis.call('LPOS', applied, ARGV[12], 'MAXLEN', ARGV[13]) then
  return {'ok'}
end
local plans = {}
for i = 0, tonumber(ARGV[14]) - 1 do
  local name = ARGV[15 + 3 * i]
  local rule = ARGV[16 + 3 * i]
  local value = tonumber(ARGV[17 + 3 * i])
  local found = redis.call('HMGET', p .. 'at:' .. name, id, topMark)
  local member = found[1]
  if member then
    local current = -tonumber(redis.call('ZSCORE', p .. 'board:' .. name, member))
    if rule == 'N' then value = math.min(current, value)
    elseif rule == 'X' then value = math.max(current, value)
    elseif rule == 'S' then value = current + value end
    if value > 2147483647 or value < -2147483648 then return {'overflow', name} end
    if value == current then value = nil end
  end
  plans[#plans + 1] = {name = name, member = member, value = value, marked = found[2]}
end
for _, plan in ipairs(plans) do
  if plan.value then
    local board = p .. 'board:' .. plan.name
    local member = string.format('%016x', redis.call('INCR', p .. 'reached')) .. ':' .. id
    local kept = false
    if plan.marked then
      kept = keepsTop(plan.name)
      if not kept then redis.call('HDEL', p .. 'at:' .. plan.name, topMark) end
    end
    if plan.member then
      if kept and dropTopIfWithin(plan.name, plan.member) then kept = false end
      redis.call('ZREM', board, plan.member)
    end
    redis.call('ZADD', board, -plan.value, member)
    if kept then dropTopIfWithin(plan.name, member) end
    redis.call('HSET', p .. 'at:' .. plan.name, id, member)
  end
end
if ARGV[12] ~= '' then
  -- The window is the newest ARGV[13] ids (the look above reads no further); the older ones
  -- are cut off a quarter of a window at a time rather than on every push.
  local window = tonumber(ARGV[13])
  if redis.call('LPUSH', applied, ARGV[12]) > window + math.ceil(window / 4) then
    redis.call('LTRIM', applied, 0, window - 1)
  end
end
return {'ok'}
)lua");

// The rows of a board from `first`, packed into one string (Redis hands a script's long lists
// back slowly): per row the member's player id (16 characters), the score, a newline, the
// display name's length in bytes (0 for none), a newline and the name.

const std::string kRowsFrom = R"lua(
local function rows(name, first, count)
  local top = p .. 'top:' .. name
  local field = first .. ':' .. count
  local keep = first + count <= topRows
  if keep then
    local kept = redis.call('HGET', top, field)
    if kept then return {'ok', first, kept} end
  end
  local found = redis.call('ZRANGE', p .. 'board:' .. name, first, first + count - 1, 'WITHSCORES')
  local packed = ''
  if #found > 0 then
    local ids = {}
    for i = 1, #found, 2 do ids[#ids + 1] = string.sub(found[i], 18) end
    local names = redis.call('HMGET', p .. 'shown', unpack(ids))
    local parts = {}
    for i = 1, #ids do
      local shown = names[i] or ''
      parts[#parts + 1] = ids[i] .. found[2 * i] .. '\n' .. #shown .. '\n' .. shown
    end
    packed = table.concat(parts)
  end
  if keep then
    redis.call('HSET', top, field, packed)
    if redis.call('PTTL', top) < 0 then redis.call('PEXPIRE', top, topLifetime) end
    redis.call('SADD', p .. 'tops', name)
    redis.call('HSET', p .. 'at:' .. name, topMark, '1')
  end
  return {'ok', first, packed}
end
)lua";

// ARGV 12 on: statistic, start, count.
const RedisScript kPage(kCallerChecks + kTopRows + kRowsFrom + R"lua(
local id, early = caller(true)
if not id then return early end
return rows(ARGV[12], tonumber(ARGV[13]), tonumber(ARGV[14]))
)lua");

// ARGV 12 on: statistic, whose window ('' for the caller's), count. {'missing'} for an unknown
// player.
const RedisScript kAround(kCallerChecks + kTopRows + kRowsFrom + R"lua(
local id, early = caller(true)
if not id then return early end
local whose = ARGV[13] ~= '' and ARGV[13] or id
if redis.call('EXISTS', p .. 'player:' .. whose) == 0 then return {'missing'} end
local count = tonumber(ARGV[14])
local first = 0
local member = redis.call('HGET', p .. 'at:' .. ARGV[12], whose)
if member then
  local board = p .. 'board:' .. ARGV[12]
  first = redis.call('ZRANK', board, member) - math.floor((count - 1) / 2)
  first = math.min(first, redis.call('ZCARD', board) - count)
  if first < 0 then first = 0 end
end
return rows(ARGV[12], first, count)
)lua");

// ARGV: prefix, then pairs of look-alike key and player id: each becomes the key's holder
// unless another player holds it already.
const RedisScript kFillLooks(R"lua(
local p = ARGV[1]
for i = 2, #ARGV, 2 do
  redis.call('HSETNX', p .. 'looks', ARGV[i], ARGV[i + 1])
  redis.call('HSET', p .. 'player:' .. ARGV[i + 1], 'look', ARGV[i])
end
return 'ok'
)lua");
// Players' names given to kFillLooks at a time.
constexpr size_t kLooksPerCall = 512;

// These letters must match the ones kUpdate compares. It has no branch for L, so there the sent
// value simply replaces the kept one.
std::string RuleLetter(Aggregation aggregation) {
    switch (aggregation) {
        case Aggregation::Min:
            return "N";
        case Aggregation::Max:
            return "X";
        case Aggregation::Sum:
            return "S";
        case Aggregation::Last:
            break;
    }
    return "L";
}

// A display name as Redis holds it; none when it is not UTF-8 (every name set through the calls
// is), so a damaged one never reaches an answer's JSON (the boards' names are read alike).
std::string ShownName(const RedisReply& reply) {
    std::string name(reply.Text());
    return DecodeUtf8(name) ? name : std::string();
}

std::string Decimal(double number) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6f", number);
    return text;
}

// A limit's three arguments: the calls allowed, seconds per call, seconds its bucket is kept.
void AppendLimit(std::vector<std::string>& arguments, uint32_t limit, std::chrono::seconds window) {
    if (limit == 0) {
        arguments.insert(arguments.end(), {"0", "0", "0"});
        return;
    }
    arguments.push_back(std::to_string(limit));
    arguments.push_back(Decimal(std::max<double>(1.0, double(window.count())) / limit));
    arguments.push_back(std::to_string(std::max<long long>(60, 2 * window.count())));
}

// The outcomes every call's script may end with before the call itself: thrown as the client
// should hear them. Returns the outcome's name otherwise.
std::string_view Outcome(const RedisReply& reply) {
    std::string_view outcome = reply.At(0).Text();
    if (outcome == "limited") {
        throw RateLimitExceeded(static_cast<int>(reply.At(1).Integer()));
    }
    if (outcome == "unauthenticated") {
        throw NotAuthenticated();
    }
    return outcome;
}

}  // namespace

// Title "AB12" gives "zalvoria:AB12:", so several titles can share one database without their keys
// meeting.
std::string RedisLeaderboard::Prefix(const std::string& titleId) {
    return "zalvoria:" + titleId + ":";
}

RedisLeaderboard::RedisLeaderboard(RedisPool& pool, ServiceOptions options, RedisCallLimits limits)
    : pool_(pool),
      options_(std::move(options)),
      limits_(limits),
      prefix_(Prefix(options_.titleId)) {
    options_.aggregations = WithTheGamesStatistics(std::move(options_.aggregations));
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::system_clock::now(); };
    }
    RedisPool::Lease redis = pool_.Borrow();
    redis->Command({"SET", prefix_ + "secret", SecureRandomBytes(kSecretBytes), "NX"});
    secret_ = std::string(redis->Command({"GET", prefix_ + "secret"}).Text());
    if (secret_.size() != kSecretBytes) {
        throw StoreError("the hashing secret kept in Redis is damaged");
    }
    FillLooks(*redis);
    // Loaded once here; a Redis that forgets them is given them again by the connection that
    // finds out (RedisClient::Run, RedisPipe).
    for (const RedisScript* script : {&kRefusal, &kLogin, &kRename, &kUpdate, &kPage, &kAround}) {
        redis->Command({"SCRIPT", "LOAD", script->source});
    }
}

void RedisLeaderboard::FillLooks(RedisClient& redis) {
    // Names kept before look-alikes were refused have no look-alike key yet: they get one, once
    // (servers starting together may each do it; the outcome is the same).
    if (redis.Command({"EXISTS", prefix_ + "looks-made"}).Integer() == 1) {
        return;
    }
    RedisReply shown = redis.Command({"HGETALL", prefix_ + "shown"});
    std::vector<std::string> arguments = {prefix_};
    for (size_t i = 0; i + 1 < shown.Size(); i += 2) {
        arguments.push_back(LookKey(std::string(shown.At(i + 1).Text())));
        arguments.emplace_back(shown.At(i).Text());
        if (arguments.size() > 2 * kLooksPerCall) {
            redis.Run(kFillLooks, arguments);
            arguments.resize(1);
        }
    }
    if (arguments.size() > 1) {
        redis.Run(kFillLooks, arguments);
    }
    redis.Command({"SET", prefix_ + "looks-made", "1"});
}

int64_t RedisLeaderboard::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch())
        .count();
}

Aggregation RedisLeaderboard::AggregationOf(const std::string& statistic) const {
    return RuleOf(options_.aggregations, statistic);
}

std::vector<std::string> RedisLeaderboard::CallerArguments(const WholeCall& call) const {
    auto now = options_.clock();
    std::vector<std::string> arguments = {
        prefix_, Decimal(std::chrono::duration<double>(now.time_since_epoch()).count()),
        std::to_string(Now()), call.address};
    AppendLimit(arguments, limits_.address, limits_.window);
    arguments.push_back(call.ticket.empty() ? std::string() : HexUpper(Sha256(call.ticket)));
    AppendLimit(arguments, limits_.player, limits_.window);
    return arguments;
}

void RedisLeaderboard::Send(const RedisScript& script, std::vector<std::string> arguments,
                            Decode decode, const std::shared_ptr<LaterAnswer>& later) {
    auto settle = [later, decode = std::move(decode)](const RedisReply& reply) {
        try {
            later->Give(decode(reply));
        } catch (const ApiError& failure) {
            later->Refuse(failure);
        } catch (const std::exception& fault) {
            later->Fault(fault.what());
        }
    };
    if (RedisPipe* pipe = RedisPipe::Current()) {
        pipe->Run(script, std::move(arguments),
                  [later, settle = std::move(settle)](RedisOutcome outcome) {
                      if (!outcome.failure.empty()) {
                          later->Fault(outcome.failure);
                          return;
                      }
                      settle(outcome.reply);
                  });
        return;
    }
    RedisReply reply;
    try {
        RedisPool::Lease redis = pool_.Borrow();
        reply = redis->Run(script, arguments);
    } catch (const std::exception& fault) {
        later->Fault(fault.what());
        return;
    }
    settle(reply);
}

CallResult RedisLeaderboard::Whole(const WholeCall& call) {
    auto later = std::make_shared<LaterAnswer>();
    std::vector<std::string> arguments = CallerArguments(call);
    std::optional<ApiError> refusal = call.refusal;
    bool afterTicket = call.refusal ? call.refusalAfterTicket : call.kind != CallKind::Login;
    try {
        if (refusal) {
            throw *refusal;
        }
        switch (call.kind) {
            case CallKind::Login:
                SendLogin(call, 0, later);
                break;
            case CallKind::Rename: {
                RenameRequest rename = ReadRename(call.body);
                arguments.insert(arguments.end(), {rename.name, rename.key, rename.look});
                Send(
                    kRename, std::move(arguments),
                    [name = rename.name](const RedisReply& reply) {
                        if (Outcome(reply) == "taken") {
                            throw NameNotAvailable();
                        }
                        return NameAnswer(name);
                    },
                    later);
                break;
            }
            case CallKind::UpdateStatistics: {
                arguments.insert(arguments.end(),
                                 {call.updateId, std::to_string(kRememberedUpdateIds),
                                  std::to_string(call.updates.size())});
                for (const StatisticUpdate& update : call.updates) {
                    arguments.push_back(update.name);
                    arguments.push_back(RuleLetter(AggregationOf(update.name)));
                    arguments.push_back(std::to_string(update.value));
                }
                Send(
                    kUpdate, std::move(arguments),
                    [](const RedisReply& reply) {
                        if (Outcome(reply) == "overflow") {
                            throw StatisticValueAggregationOverflow(
                                std::string(reply.At(1).Text()));
                        }
                        return std::string("{}");
                    },
                    later);
                break;
            }
            case CallKind::Page: {
                PageRequest page = ReadPage(call.body);
                AggregationOf(page.statistic);
                arguments.insert(arguments.end(), {page.statistic, std::to_string(page.start),
                                                   std::to_string(page.count)});
                Send(
                    kPage, std::move(arguments),
                    [this, show = page.showDisplayName](const RedisReply& reply) {
                        Outcome(reply);
                        return Rows(reply, show);
                    },
                    later);
                break;
            }
            case CallKind::AroundPlayer: {
                AroundRequest around = ReadAround(call.body);
                AggregationOf(around.statistic);
                arguments.insert(arguments.end(),
                                 {around.statistic,
                                  around.player ? PlayFabIdText(*around.player) : std::string(),
                                  std::to_string(around.count)});
                Send(
                    kAround, std::move(arguments),
                    [this, show = around.showDisplayName](const RedisReply& reply) {
                        if (Outcome(reply) == "missing") {
                            throw AccountNotFound();
                        }
                        return Rows(reply, show);
                    },
                    later);
                break;
            }
        }
    } catch (const ApiError& failure) {
        // Refused here or before: answered so once the checks that come first have passed.
        arguments.resize(kCallArguments - 1);
        arguments.push_back(afterTicket ? "1" : "0");
        Send(
            kRefusal, std::move(arguments),
            [failure](const RedisReply& reply) -> std::string {
                Outcome(reply);
                throw failure;
            },
            later);
    }
    return {std::string(), nullptr, later};
}

void RedisLeaderboard::SendLogin(const WholeCall& call, int attempt,
                                 const std::shared_ptr<LaterAnswer>& later) {
    LoginRequest login = ReadLogin(call.body, options_.titleId);
    if (attempt >= kMostIdTries) {
        later->Fault("no free player id found");
        return;
    }
    uint64_t candidate = 0;
    while (candidate == 0) {
        candidate = SecureRandomU64();
    }
    int64_t expires = Now() + TicketBook::kLifetimeSeconds;
    std::string ticket = HexUpper(SecureRandomBytes(16));
    std::vector<std::string> arguments = CallerArguments(call);
    arguments.insert(arguments.end(),
                     {KeyedHash(secret_, login.customId), login.createAccount ? "1" : "0",
                      PlayFabIdText(candidate), HexUpper(Sha256(ticket)), std::to_string(expires),
                      std::to_string(TicketBook::kLifetimeSeconds),
                      std::to_string(std::max<size_t>(1, options_.ticketsPerPlayer))});
    AppendLimit(arguments, options_.accountLimit, options_.accountWindow);
    // A taken id is tried again with another, from the loop, once this reply is read.
    auto retry = std::make_shared<bool>(false);
    auto again = std::make_shared<LaterAnswer>();
    Send(
        kLogin, std::move(arguments),
        [this, login, ticket, expires, retry](const RedisReply& reply) {
            std::string_view outcome = Outcome(reply);
            if (outcome == "missing") {
                throw AccountNotFound();
            }
            if (outcome == "collision") {
                *retry = true;
                return std::string();
            }
            std::optional<uint64_t> player = ParsePlayFabId(std::string(reply.At(1).Text()));
            if (!player) {
                throw StoreError("Redis holds a malformed player id");
            }
            LoginAnswerFields answer;
            answer.player = *player;
            answer.sessionTicket = ticket;
            answer.ticketExpires = expires;
            answer.newlyCreated = reply.At(2).Integer() == 1;
            answer.previousLogin = reply.At(3).Integer();
            answer.wantsProfile = login.wantsProfile;
            std::string name = ShownName(reply.At(4));
            if (login.showDisplayName && !name.empty()) {
                answer.profileName = &name;
            }
            return LoginAnswer(answer, options_.titleId);
        },
        again);
    again->Then([this, call, attempt, later, again, retry] {
        if (*retry) {
            SendLogin(call, attempt + 1, later);
        } else if (again->data()) {
            later->Give(*again->data());
        } else if (again->failure()) {
            later->Refuse(*again->failure());
        } else {
            later->Fault(again->fault());
        }
    });
}

std::string RedisLeaderboard::Rows(const RedisReply& reply, bool showDisplayName) const {
    // Read with care: what Redis holds may have been changed by hand or damaged.
    long long start = reply.At(1).Integer();
    if (reply.Size() != 3 || start < 0) {
        throw StoreError("Redis answered a board in another shape");
    }
    auto malformed = [] { return StoreError("Redis answered a board in another shape"); };
    std::string_view packed = reply.At(2).Text();
    std::vector<NamedRow> rows;
    size_t position = static_cast<size_t>(start);
    while (!packed.empty()) {
        if (packed.size() < 16) {
            throw malformed();
        }
        std::optional<uint64_t> player = ParsePlayFabId(packed.substr(0, 16));
        size_t scoreEnd = packed.find('\n', 16);
        size_t lengthEnd =
            scoreEnd == std::string_view::npos ? scoreEnd : packed.find('\n', scoreEnd + 1);
        if (!player || lengthEnd == std::string_view::npos) {
            throw StoreError("Redis holds a malformed board member");
        }
        // The score is the value negated, written as a whole number; anything else (a fraction,
        // or outside the values' range) is not one.
        std::string_view scoreText = packed.substr(16, scoreEnd - 16);
        long long score = 0;
        auto [scoreStop, scoreError] =
            std::from_chars(scoreText.data(), scoreText.data() + scoreText.size(), score);
        if (scoreError != std::errc() || scoreStop != scoreText.data() + scoreText.size() ||
            score < -2147483647LL || score > 2147483648LL) {
            throw StoreError("Redis holds a board score out of range");
        }
        size_t length = 0;
        std::string_view digits = packed.substr(scoreEnd + 1, lengthEnd - scoreEnd - 1);
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
        if (error != std::errc() || end != digits.data() + digits.size() ||
            length > packed.size() - lengthEnd - 1) {
            throw malformed();
        }
        std::string_view name = packed.substr(lengthEnd + 1, length);
        packed.remove_prefix(lengthEnd + 1 + length);
        NamedRow& row = rows.emplace_back();
        row.player = *player;
        row.value = static_cast<int32_t>(-score);
        row.position = position++;
        if (!name.empty() && IsUtf8(name)) {
            row.displayName.emplace(name);
        }
    }
    return BoardAnswer(rows, options_.titleId, showDisplayName);
}

// The classroom's calls know the child by the same ticket; they ask for it on their own.
uint64_t RedisLeaderboard::Authenticate(const std::string& ticket) {
    if (ticket.empty()) {
        throw NotAuthenticated();
    }
    RedisPool::Lease redis = pool_.Borrow();
    RedisReply held = redis->Command({"GET", prefix_ + "ticket:" + HexUpper(Sha256(ticket))});
    std::string_view value = held.Text();
    size_t space = value.find(' ');
    std::optional<uint64_t> player = space == std::string_view::npos
                                         ? std::nullopt
                                         : ParsePlayFabId(std::string(value.substr(0, space)));
    int64_t expires = 0;
    if (player) {
        std::string_view rest = value.substr(space + 1);
        std::from_chars(rest.data(), rest.data() + rest.size(), expires);
    }
    if (!player || expires <= Now()) {
        throw NotAuthenticated();
    }
    return *player;
}
CallResult RedisLeaderboard::LoginWithCustomID(const nlohmann::json&, const std::string&) {
    throw std::logic_error("the Redis store takes whole calls only");
}
CallResult RedisLeaderboard::UpdateUserTitleDisplayName(uint64_t, const nlohmann::json&) {
    throw std::logic_error("the Redis store takes whole calls only");
}
CallResult RedisLeaderboard::UpdatePlayerStatistics(uint64_t, const std::vector<StatisticUpdate>&,
                                                    std::string_view) {
    throw std::logic_error("the Redis store takes whole calls only");
}
CallResult RedisLeaderboard::GetLeaderboard(uint64_t, const nlohmann::json&) {
    throw std::logic_error("the Redis store takes whole calls only");
}
CallResult RedisLeaderboard::GetLeaderboardAroundPlayer(uint64_t, const nlohmann::json&) {
    throw std::logic_error("the Redis store takes whole calls only");
}

}  // namespace zalvoria
