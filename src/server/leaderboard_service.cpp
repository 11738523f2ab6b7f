#include "server/leaderboard_service.h"

#include <cstdio>
#include <mutex>

#include "server/call_answers.h"
#include "server/call_requests.h"
#include "server/display_name.h"
#include "server/envelope.h"
#include "server/keyed_hash.h"
#include "server/secure_random.h"

namespace zalvoria {
namespace {

constexpr uint64_t kLoginsBetweenTicketPurges = 1024;

}  // namespace

LeaderboardService::LeaderboardService(Store& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      newAccounts_(options_.accountLimit, options_.accountWindow) {
    options_.aggregations = WithTheGamesStatistics(std::move(options_.aggregations));
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::system_clock::now(); };
    }
    secret_ = store_.Secret();
    {
        std::unique_lock lock(mutex_);
        Reload();
    }
    commits_ = std::make_unique<CommitQueue>(
        [this](const std::vector<StoreWrite>& writes) { return store_.Commit(writes); },
        [this](size_t worker) { return store_.Sync(worker); }, [this] { OnCommitFailed(); });
}

LeaderboardService::~LeaderboardService() = default;

int64_t LeaderboardService::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch())
        .count();
}

void LeaderboardService::Reload() {
    StoreSnapshot snapshot = store_.Load(Now());
    players_.clear();
    byCustomId_.clear();
    byNameKey_.clear();
    byLookKey_.clear();
    boards_.clear();
    updateIds_.clear();
    tickets_.Clear();
    nextReached_ = 1;
    for (StoredPlayer& stored : snapshot.players) {
        Player& player = players_[stored.id];
        player.lastLogin = stored.lastLogin;
        if (stored.displayName) {
            player.nameKey = NameKey(*stored.displayName);
            player.lookKey = LookKey(*stored.displayName);
            player.displayName = std::move(stored.displayName);
            byNameKey_[player.nameKey] = stored.id;
            // Names stored before look-alikes were refused may share one: the first keeps it.
            byLookKey_.try_emplace(player.lookKey, stored.id);
        }
        byCustomId_[stored.customIdHash] = stored.id;
    }
    for (const StoredStatistic& statistic : snapshot.statistics) {
        nextReached_ = std::max(nextReached_, statistic.reached + 1);
        // Values of a statistic the server no longer keeps stay in the database, unserved.
        if (options_.aggregations.count(statistic.name) != 0) {
            BoardFor(statistic.name).Set(statistic.player, statistic.value, statistic.reached);
        }
    }
    for (StoredUpdateId& remembered : snapshot.updateIds) {
        updateIds_[remembered.player].Restore(remembered.sequence, std::move(remembered.id));
    }
    for (const StoredTicket& ticket : snapshot.tickets) {
        tickets_.Restore(ticket.hash, ticket.player, ticket.expires);
    }
}

void LeaderboardService::OnCommitFailed() {
    std::unique_lock lock(mutex_);
    // What is still queued was worked out from the state the failed commit left behind.
    commits_->FailQueued();
    try {
        Reload();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "leaderboard state could not be reloaded: %s\n", failure.what());
    }
}

Board& LeaderboardService::BoardFor(const std::string& statistic) {
    auto found = boards_.find(statistic);
    if (found != boards_.end()) {
        return found->second;
    }
    return boards_.emplace(statistic, Board(RuleOf(options_.aggregations, statistic)))
        .first->second;
}

uint64_t LeaderboardService::Authenticate(const std::string& ticket) {
    int64_t now = Now();
    std::shared_lock lock(mutex_);
    std::optional<uint64_t> player = tickets_.Find(ticket, now);
    if (!player) {
        throw NotAuthenticated();
    }
    return *player;
}

CallResult LeaderboardService::LoginWithCustomID(const nlohmann::json& request,
                                                 const std::string& address) {
    LoginRequest login = ReadLogin(request, options_.titleId);
    const std::string& customId = login.customId;
    bool createAccount = login.createAccount;
    std::string customIdHash = KeyedHash(secret_, customId);
    int64_t now = Now();
    std::vector<StoreWrite> writes;
    std::string data;
    std::shared_ptr<CommitWait> committed;
    {
        std::unique_lock lock(mutex_);
        bool newlyCreated = false;
        uint64_t player = 0;
        auto found = byCustomId_.find(customIdHash);
        if (found != byCustomId_.end()) {
            player = found->second;
        } else {
            if (!createAccount) {
                throw AccountNotFound();
            }
            if (int wait = newAccounts_.Take(address, options_.clock())) {
                throw RateLimitExceeded(wait);
            }
            do {
                player = SecureRandomU64();
            } while (player == 0 || players_.count(player) != 0);
            players_[player].lastLogin = now;
            byCustomId_[customIdHash] = player;
            writes.push_back(AddPlayer{player, customIdHash, now});
            newlyCreated = true;
        }
        Player& record = players_[player];
        int64_t previousLogin = record.lastLogin;
        record.lastLogin = now;
        std::vector<std::string> forgotten;
        IssuedTicket ticket =
            tickets_.Issue(player, now, std::max<size_t>(1, options_.ticketsPerPlayer), forgotten);
        for (std::string& hash : forgotten) {
            writes.push_back(ForgetTicket{std::move(hash)});
        }
        writes.push_back(RecordLogin{player, now, ticket.hash, ticket.expires});
        if (++loginsSincePurge_ >= kLoginsBetweenTicketPurges) {
            loginsSincePurge_ = 0;
            if (tickets_.ForgetExpired(now) > 0) {
                writes.push_back(ForgetExpiredTickets{now});
            }
        }

        LoginAnswerFields answer;
        answer.player = player;
        answer.sessionTicket = ticket.ticket;
        answer.ticketExpires = ticket.expires;
        answer.newlyCreated = newlyCreated;
        answer.previousLogin = previousLogin;
        answer.wantsProfile = login.wantsProfile;
        if (login.showDisplayName && record.displayName) {
            answer.profileName = &*record.displayName;
        }
        data = LoginAnswer(answer, options_.titleId);
        committed = commits_->Submit(std::move(writes));
    }
    return {std::move(data), std::move(committed)};
}

CallResult LeaderboardService::UpdateUserTitleDisplayName(uint64_t player,
                                                          const nlohmann::json& request) {
    RenameRequest rename = ReadRename(request);
    const std::string& name = rename.name;
    const std::string& key = rename.key;
    std::shared_ptr<CommitWait> committed;
    {
        std::unique_lock lock(mutex_);
        auto owner = byNameKey_.find(key);
        if (owner != byNameKey_.end() && owner->second != player) {
            throw NameNotAvailable();
        }
        Player& record = players_[player];
        if (record.displayName == name) {
            return {NameAnswer(name), nullptr};
        }
        auto lookAlike = byLookKey_.find(rename.look);
        if (lookAlike != byLookKey_.end() && lookAlike->second != player) {
            throw NameNotAvailable();
        }
        if (record.displayName) {
            byNameKey_.erase(record.nameKey);
            auto look = byLookKey_.find(record.lookKey);
            if (look != byLookKey_.end() && look->second == player) {
                byLookKey_.erase(look);
            }
        }
        record.displayName = name;
        record.nameKey = key;
        record.lookKey = rename.look;
        byNameKey_[key] = player;
        byLookKey_[rename.look] = player;
        committed = commits_->Submit({SetDisplayName{player, name, key}});
    }
    return {NameAnswer(name), std::move(committed)};
}

CallResult LeaderboardService::UpdatePlayerStatistics(uint64_t player,
                                                      const std::vector<StatisticUpdate>& updates,
                                                      std::string_view updateId) {
    std::shared_ptr<CommitWait> committed;
    {
        for (const StatisticUpdate& update : updates) {
            RuleOf(options_.aggregations, update.name);
        }
        std::unique_lock lock(mutex_);
        UpdateIdWindow* window = updateId.empty() ? nullptr : &updateIds_[player];
        if (window != nullptr && window->Holds(updateId)) {
            // Applied before: answered once the write that applied it is durable (an empty
            // group waits for the ones before it, and fails with them).
            return {"{}", commits_->Submit({})};
        }
        // All or nothing: every new value is worked out before any board changes.
        std::vector<std::optional<int32_t>> kept;
        for (const StatisticUpdate& update : updates) {
            Board& board = BoardFor(update.name);
            std::optional<RankKey> current = board.Find(player);
            std::optional<int32_t> value =
                Aggregate(board.aggregation(),
                          current ? std::optional(current->value) : std::nullopt, update.value);
            if (!value) {
                throw StatisticValueAggregationOverflow(update.name);
            }
            // An unchanged value keeps the moment it was first reached.
            kept.push_back(current && current->value == *value ? std::nullopt : value);
        }
        std::vector<StoreWrite> writes;
        for (size_t i = 0; i < updates.size(); ++i) {
            if (!kept[i]) {
                continue;
            }
            uint64_t reached = nextReached_++;
            BoardFor(updates[i].name).Set(player, *kept[i], reached);
            writes.push_back(SetStatistic{player, updates[i].name, *kept[i], reached});
        }
        if (window != nullptr) {
            std::string id(updateId);
            uint64_t sequence = window->Add(id);
            writes.push_back(RememberUpdateId{player, sequence, std::move(id)});
        }
        if (writes.empty()) {
            return {"{}", nullptr};
        }
        committed = commits_->Submit(std::move(writes));
    }
    return {"{}", std::move(committed)};
}

std::vector<NamedRow> LeaderboardService::Named(const std::vector<BoardRow>& rows) const {
    std::vector<NamedRow> named;
    named.reserve(rows.size());
    for (const BoardRow& row : rows) {
        NamedRow entry{row.player, row.value, row.position, nullptr};
        auto found = players_.find(row.player);
        if (found != players_.end() && found->second.displayName) {
            entry.displayName = &*found->second.displayName;
        }
        named.push_back(entry);
    }
    return named;
}

CallResult LeaderboardService::GetLeaderboard(uint64_t, const nlohmann::json& request) {
    PageRequest page = ReadPage(request);
    RuleOf(options_.aggregations, page.statistic);
    std::shared_lock lock(mutex_);
    std::vector<BoardRow> rows;
    auto board = boards_.find(page.statistic);
    if (board != boards_.end()) {
        rows = board->second.Page(page.start, page.count);
    }
    return {BoardAnswer(Named(rows), options_.titleId, page.showDisplayName), nullptr};
}

CallResult LeaderboardService::GetLeaderboardAroundPlayer(uint64_t player,
                                                          const nlohmann::json& request) {
    AroundRequest around = ReadAround(request);
    RuleOf(options_.aggregations, around.statistic);
    uint64_t target = around.player.value_or(player);
    std::shared_lock lock(mutex_);
    if (players_.count(target) == 0) {
        throw AccountNotFound();
    }
    std::vector<BoardRow> rows;
    auto board = boards_.find(around.statistic);
    if (board != boards_.end()) {
        rows = board->second.Around(target, around.count);
    }
    return {BoardAnswer(Named(rows), options_.titleId, around.showDisplayName), nullptr};
}

}  // namespace zalvoria
