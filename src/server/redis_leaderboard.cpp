#include "server/redis_leaderboard.h"

#include <charconv>
#include <cstdlib>

#include "server/call_answers.h"
#include "server/call_requests.h"
#include "server/display_name.h"
#include "server/envelope.h"
#include "server/keyed_hash.h"
#include "server/secure_random.h"
#include "server/tickets.h"
#include "server/update_ids.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kSecretBytes = 32;
constexpr int kMostIdTries = 8;

// ARGV: prefix, custom id hash, create ('1'), new player id, now, ticket hash, ticket value,
// ticket seconds, tickets kept. {'missing'}, {'collision'} (the new id is taken: try another),
// or {'ok', id, newly created (0/1), previous login, display name or nil}.
const RedisScript kLogin(R"lua(
local p = ARGV[1]
local id = redis.call('HGET', p .. 'customs', ARGV[2])
local newly = 0
if not id then
  if ARGV[3] ~= '1' then return {'missing'} end
  id = ARGV[4]
  if redis.call('EXISTS', p .. 'player:' .. id) == 1 then return {'collision'} end
  redis.call('HSET', p .. 'customs', ARGV[2], id)
  redis.call('HSET', p .. 'player:' .. id, 'created', ARGV[5], 'last', ARGV[5])
  newly = 1
end
local player = p .. 'player:' .. id
local previous = redis.call('HGET', player, 'last') or ARGV[5]
redis.call('HSET', player, 'last', ARGV[5])
redis.call('SET', p .. 'ticket:' .. ARGV[6], id .. ' ' .. ARGV[7], 'EX', ARGV[8])
local held = p .. 'tickets:' .. id
redis.call('ZADD', held, redis.call('HINCRBY', player, 'tickets', 1), ARGV[6])
local extra = redis.call('ZCARD', held) - tonumber(ARGV[9])
if extra > 0 then
  local old = redis.call('ZPOPMIN', held, extra)
  for i = 1, #old, 2 do redis.call('DEL', p .. 'ticket:' .. old[i]) end
end
return {'ok', id, newly, previous, redis.call('HGET', p .. 'shown', id)}
)lua");

// ARGV: prefix, player id, name, name key, look-alike key. 'taken', 'same' or 'set'.
const RedisScript kRename(R"lua(
local p = ARGV[1]
local owner = redis.call('HGET', p .. 'names', ARGV[4])
if owner and owner ~= ARGV[2] then return 'taken' end
if redis.call('HGET', p .. 'shown', ARGV[2]) == ARGV[3] then return 'same' end
local alike = redis.call('HGET', p .. 'looks', ARGV[5])
if alike and alike ~= ARGV[2] then return 'taken' end
local player = p .. 'player:' .. ARGV[2]
local old = redis.call('HGET', player, 'key')
if old then redis.call('HDEL', p .. 'names', old) end
local oldLook = redis.call('HGET', player, 'look')
if oldLook and redis.call('HGET', p .. 'looks', oldLook) == ARGV[2] then
  redis.call('HDEL', p .. 'looks', oldLook)
end
redis.call('HSET', p .. 'names', ARGV[4], ARGV[2])
redis.call('HSET', p .. 'looks', ARGV[5], ARGV[2])
redis.call('HSET', p .. 'shown', ARGV[2], ARGV[3])
redis.call('HSET', player, 'key', ARGV[4], 'look', ARGV[5])
return 'set'
)lua");

// ARGV: prefix, player id, update id ('' for none), window size, count, then per statistic:
// name, aggregation (L, N, X or S for Last, Min, Max, Sum), value. All or nothing:
// {'overflow', name} changes nothing; {'ok'}, also for an update id the window holds (then
// nothing changes either).
const RedisScript kUpdate(R"lua(
local p = ARGV[1]
local id = ARGV[2]
local applied = p .. 'updates:' .. id
if ARGV[3] ~= '' and redis.call('LPOS', applied, ARGV[3]) then return {'ok'} end
local plans = {}
for i = 0, tonumber(ARGV[5]) - 1 do
  local name = ARGV[6 + 3 * i]
  local rule = ARGV[7 + 3 * i]
  local value = tonumber(ARGV[8 + 3 * i])
  local member = redis.call('HGET', p .. 'at:' .. name, id)
  if member then
    local current = -tonumber(redis.call('ZSCORE', p .. 'board:' .. name, member))
    if rule == 'N' then value = math.min(current, value)
    elseif rule == 'X' then value = math.max(current, value)
    elseif rule == 'S' then value = current + value end
    if value > 2147483647 or value < -2147483648 then return {'overflow', name} end
    if value == current then value = nil end
  end
  plans[#plans + 1] = {name = name, member = member, value = value}
end
for _, plan in ipairs(plans) do
  if plan.value then
    local board = p .. 'board:' .. plan.name
    local member = string.format('%016x', redis.call('INCR', p .. 'reached')) .. ':' .. id
    if plan.member then redis.call('ZREM', board, plan.member) end
    redis.call('ZADD', board, -plan.value, member)
    redis.call('HSET', p .. 'at:' .. plan.name, id, member)
  end
end
if ARGV[3] ~= '' then
  redis.call('LPUSH', applied, ARGV[3])
  redis.call('LTRIM', applied, 0, tonumber(ARGV[4]) - 1)
end
return {'ok'}
)lua");

// The rows of a board from `first`: member, score and display name ('' for none) of each.
const std::string kRowsFrom = R"lua(
local function rows(p, name, first, count)
  local found = redis.call('ZRANGE', p .. 'board:' .. name, first, first + count - 1, 'WITHSCORES')
  local out = {'ok', first}
  for i = 1, #found, 2 do
    local id = string.sub(found[i], 18)
    out[#out + 1] = id
    out[#out + 1] = found[i + 1]
    out[#out + 1] = redis.call('HGET', p .. 'shown', id) or ''
  end
  return out
end
)lua";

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

// ARGV: prefix, statistic, start, count.
const RedisScript kPage(kRowsFrom + R"lua(
return rows(ARGV[1], ARGV[2], tonumber(ARGV[3]), tonumber(ARGV[4]))
)lua");

// ARGV: prefix, statistic, player id, count. {'missing'} for an unknown player.
const RedisScript kAround(kRowsFrom + R"lua(
local p = ARGV[1]
if redis.call('EXISTS', p .. 'player:' .. ARGV[3]) == 0 then return {'missing'} end
local count = tonumber(ARGV[4])
local first = 0
local member = redis.call('HGET', p .. 'at:' .. ARGV[2], ARGV[3])
if member then
  local board = p .. 'board:' .. ARGV[2]
  first = redis.call('ZRANK', board, member) - math.floor((count - 1) / 2)
  first = math.min(first, redis.call('ZCARD', board) - count)
  if first < 0 then first = 0 end
end
return rows(p, ARGV[2], first, count)
)lua");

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
// is), so a damaged one never reaches an answer's JSON.
std::string ShownName(const RedisReply& reply) {
    std::string name(reply.Text());
    return DecodeUtf8(name) ? name : std::string();
}

int64_t Number(std::string_view text) {
    int64_t number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

std::string RedisLeaderboard::Prefix(const std::string& titleId) {
    return "zalvoria:" + titleId + ":";
}

RedisLeaderboard::RedisLeaderboard(RedisPool& pool, ServiceOptions options)
    : pool_(pool),
      options_(std::move(options)),
      prefix_(Prefix(options_.titleId)),
      newAccounts_(pool, prefix_ + "accounts:", options_.accountLimit, options_.accountWindow) {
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
    if (!player || Number(value.substr(space + 1)) <= Now()) {
        throw NotAuthenticated();
    }
    return *player;
}

CallResult RedisLeaderboard::LoginWithCustomID(const nlohmann::json& request,
                                               const std::string& address) {
    LoginRequest login = ReadLogin(request, options_.titleId);
    std::string customIdHash = KeyedHash(secret_, login.customId);
    int64_t now = Now();
    std::string ticket = HexUpper(SecureRandomBytes(16));
    int64_t expires = now + TicketBook::kLifetimeSeconds;
    RedisPool::Lease redis = pool_.Borrow();
    bool mayCreate = false;
    for (int attempt = 0; attempt < kMostIdTries; ++attempt) {
        uint64_t candidate = 0;
        while (candidate == 0) {
            candidate = SecureRandomU64();
        }
        RedisReply reply = redis->Run(
            kLogin, {prefix_, customIdHash, mayCreate ? "1" : "0", PlayFabIdText(candidate),
                     std::to_string(now), HexUpper(Sha256(ticket)), std::to_string(expires),
                     std::to_string(TicketBook::kLifetimeSeconds),
                     std::to_string(std::max<size_t>(1, options_.ticketsPerPlayer))});
        std::string_view outcome = reply.At(0).Text();
        if (outcome == "missing") {
            if (!login.createAccount) {
                throw AccountNotFound();
            }
            if (int wait = newAccounts_.Take(address, options_.clock())) {
                throw RateLimitExceeded(wait);
            }
            mayCreate = true;
            continue;
        }
        if (outcome == "collision") {
            continue;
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
        return {LoginAnswer(answer, options_.titleId), nullptr};
    }
    throw StoreError("no free player id found");
}

CallResult RedisLeaderboard::UpdateUserTitleDisplayName(uint64_t player,
                                                        const nlohmann::json& request) {
    RenameRequest rename = ReadRename(request);
    RedisPool::Lease redis = pool_.Borrow();
    RedisReply outcome =
        redis->Run(kRename, {prefix_, PlayFabIdText(player), rename.name, rename.key, rename.look});
    if (outcome.Text() == "taken") {
        throw NameNotAvailable();
    }
    return {NameAnswer(rename.name), nullptr};
}

CallResult RedisLeaderboard::UpdatePlayerStatistics(uint64_t player,
                                                    const std::vector<StatisticUpdate>& updates,
                                                    std::string_view updateId) {
    std::vector<std::string> arguments = {prefix_, PlayFabIdText(player), std::string(updateId),
                                          std::to_string(kRememberedUpdateIds),
                                          std::to_string(updates.size())};
    for (const StatisticUpdate& update : updates) {
        arguments.push_back(update.name);
        arguments.push_back(RuleLetter(AggregationOf(update.name)));
        arguments.push_back(std::to_string(update.value));
    }
    RedisPool::Lease redis = pool_.Borrow();
    RedisReply outcome = redis->Run(kUpdate, arguments);
    if (outcome.At(0).Text() == "overflow") {
        throw StatisticValueAggregationOverflow(std::string(outcome.At(1).Text()));
    }
    return {"{}", nullptr};
}

CallResult RedisLeaderboard::Rows(const RedisReply& reply, bool showDisplayName) const {
    // Read with care: what Redis holds may have been changed by hand or damaged.
    long long start = reply.At(1).Integer();
    if (reply.Size() < 2 || (reply.Size() - 2) % 3 != 0 || start < 0) {
        throw StoreError("Redis answered a board in another shape");
    }
    size_t first = static_cast<size_t>(start);
    std::vector<NamedRow> rows;
    std::vector<std::string> names;
    size_t count = (reply.Size() - 2) / 3;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::optional<uint64_t> player = ParsePlayFabId(std::string(reply.At(2 + 3 * i).Text()));
        if (!player) {
            throw StoreError("Redis holds a malformed board member");
        }
        double score = std::strtod(std::string(reply.At(3 + 3 * i).Text()).c_str(), nullptr);
        // The score is the value negated; anything outside the values' range is not one.
        if (!(score >= -2147483647.0 && score <= 2147483648.0)) {
            throw StoreError("Redis holds a board score out of range");
        }
        NamedRow row{*player, static_cast<int32_t>(-score), first + i, nullptr};
        names.push_back(ShownName(reply.At(4 + 3 * i)));
        rows.push_back(row);
    }
    for (size_t i = 0; i < count; ++i) {
        if (!names[i].empty()) {
            rows[i].displayName = &names[i];
        }
    }
    return {BoardAnswer(rows, options_.titleId, showDisplayName), nullptr};
}

CallResult RedisLeaderboard::GetLeaderboard(uint64_t, const nlohmann::json& request) {
    PageRequest page = ReadPage(request);
    AggregationOf(page.statistic);
    RedisPool::Lease redis = pool_.Borrow();
    RedisReply reply = redis->Run(
        kPage, {prefix_, page.statistic, std::to_string(page.start), std::to_string(page.count)});
    return Rows(reply, page.showDisplayName);
}

CallResult RedisLeaderboard::GetLeaderboardAroundPlayer(uint64_t player,
                                                        const nlohmann::json& request) {
    AroundRequest around = ReadAround(request);
    AggregationOf(around.statistic);
    RedisPool::Lease redis = pool_.Borrow();
    RedisReply reply = redis->Run(
        kAround, {prefix_, around.statistic, PlayFabIdText(around.player.value_or(player)),
                  std::to_string(around.count)});
    if (reply.At(0).Text() == "missing") {
        throw AccountNotFound();
    }
    return Rows(reply, around.showDisplayName);
}

}  // namespace zalvoria
