/*
 * Answers logins, renames, statistic updates and leaderboard reads from memory, and queues
 * database writes for what changes. The constructor reads the whole state from the store. After
 * that a write call changes the tables under the exclusive lock and submits the matching writes
 * before letting the lock go, and its result carries the wait for their commit. A failed commit
 * drops the queued writes and reads the state again. The page calls and ticket checks hold only
 * the shared lock, so they must not create a board or an update-id window. The options and the
 * secret need no lock, since they stay as the constructor left them.
 */
#include "server/leaderboard_service.h"

#include <malloc.h>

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
// The statistics' names a start keeps at hand while it reads their rows.
constexpr size_t kRecentStatistics = 4;

}  // namespace

// The limiter is built from options_, not from the parameter, which has been moved from by then;
// this relies on options_ being declared before newAccounts_.
LeaderboardService::LeaderboardService(Store& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      newAccounts_(options_.accountLimit, options_.accountWindow) {
    options_.aggregations = WithTheGamesStatistics(std::move(options_.aggregations));
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::system_clock::now(); };
    }
    // Read before any login can be served, because the custom ids' hashes are keyed with it:
    // another secret would give other hashes, and no stored player would be found.
    secret_ = store_.Secret();
    {
        std::unique_lock lock(mutex_);
        Reload();
    }
    // Made only after the first load, since its failure callback takes mutex_ and reloads the same
    // tables.
    commits_ = std::make_unique<CommitQueue>(
        [this](const std::vector<StoreWrite>& writes) { return store_.Commit(writes); },
        [this](size_t worker) { return store_.Sync(worker); }, [this] { OnCommitFailed(); });
}

LeaderboardService::~LeaderboardService() = default;

// Whole seconds since the epoch, the unit of ticket expiries and login times. The account limiter
// is given the clock's own time point instead.
int64_t LeaderboardService::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch())
        .count();
}

void LeaderboardService::Reload() {
    players_.Clear();
    byNameKey_.Clear();
    byLookKey_.Clear();
    boards_.clear();
    updateIds_.clear();
    tickets_.Clear();
    nextReached_ = 1;
    // Each board's keys gathered as read, then built in one pass (Board::Load).
    std::unordered_map<std::string, std::vector<RankKey>> standings;
    StoreRows rows;
    // The indexes are filled once every player is read, each in one pass.
    std::vector<std::pair<uint32_t, uint32_t>> nameKeys;
    std::vector<std::pair<uint32_t, uint32_t>> lookKeys;
    // The count sizes the table and both key lists ahead of the rows, so they need not grow step
    // by step while players are read.
    rows.playerCount = [&](size_t count) {
        players_.Reserve(count);
        nameKeys.reserve(count);
        lookKeys.reserve(count);
    };
    rows.player = [&](const StoredPlayer& stored) {
        PlayerTable::Slot slot = players_.Load(stored.id, stored.customIdHash, stored.lastLogin);
        // A player without a name gets a slot but no entry in either index, so it can never be
        // found as the holder of a key.
        if (!stored.displayName) {
            return;
        }
        players_.SetDisplayName(slot, *stored.displayName);
        nameKeys.emplace_back(TextHash(stored.nameKey), slot);
        // Names stored before look-alikes were refused may share one: each is indexed, and
        // the first found (the first stored) holds it while it keeps its name.
        lookKeys.emplace_back(TextHash(stored.lookKey), slot);
    };
    // The statistics come on a thread of their own (see StoreRows), beside the players; their
    // boards are built there too, as soon as the last is read. The last few statistics' names
    // are kept in `recent` (a player's rows come together, and there are few statistics), so
    // a row rarely needs a look-up by its name.
    std::vector<std::pair<std::string, std::vector<RankKey>*>> recent;
    uint64_t lastReached = 0;
    // Touches only standings, recent, lastReached and the fixed options, none of which the player
    // callback uses, so the two can run side by side without a lock.
    rows.statistic = [this, &standings, &recent, &lastReached](const StoredStatistic& statistic) {
        lastReached = std::max(lastReached, statistic.reached);
        std::vector<RankKey>* keys = nullptr;
        bool known = false;
        for (auto& [name, kept] : recent) {
            if (name == statistic.name) {
                keys = kept;
                known = true;
                break;
            }
        }
        if (!known) {
            // Values of a statistic the server no longer keeps stay in the database, unserved.
            if (options_.aggregations.count(statistic.name) != 0) {
                // Pointers to an unordered_map's values survive rehashing, so those in `recent`
                // stay good while further statistics are added to standings.
                keys = &standings[statistic.name];
            }
            // The name added first is dropped, not the one used least recently. With four names
            // kept, a fifth pushes out the first, which is looked up again if it returns. A
            // statistic not kept is remembered with a null pointer, so its next rows are skipped
            // without a look-up too.
            if (recent.size() == kRecentStatistics) {
                recent.erase(recent.begin());
            }
            recent.emplace_back(statistic.name, keys);
        }
        if (keys != nullptr) {
            keys->push_back({statistic.value, statistic.reached, statistic.player});
        }
    };
    std::unordered_map<std::string, Board> boards;
    // Clearing standings leaves the pointers in `recent` dangling, so no statistic row may be
    // delivered after this callback.
    rows.statisticsRead = [this, &standings, &boards] {
        for (auto& [name, keys] : standings) {
            boards.emplace(name, Board(RuleOf(options_.aggregations, name)))
                .first->second.Load(std::move(keys));
            keys = {};
        }
        standings.clear();
    };
    rows.ticket = [this](const StoredTicket& ticket) {
        tickets_.Restore(ticket.hash, ticket.player, ticket.expires);
    };
    // The window is created by the player's first remembered id, and each id goes back under its
    // stored sequence.
    rows.updateId = [this](const StoredUpdateId& remembered) {
        updateIds_[remembered.player].Restore(remembered.sequence, remembered.id);
    };
    store_.Read(Now(), rows);
    players_.EndLoad();
    byNameKey_.InsertAll(nameKeys);
    byLookKey_.InsertAll(lookKeys);
    nameKeys = {};
    lookKeys = {};
    // Continues above the highest number read, so new values never share one with a stored value:
    // after a highest of 41 the next is 42, and with no rows it is 1. Rows of statistics not kept
    // count as well.
    nextReached_ = lastReached + 1;
    boards_ = std::move(boards);
    // What the reading took and gave back goes back to the system, not only to the allocator.
    malloc_trim(0);
}

PlayerTable::Slot LeaderboardService::NameKeyHolder(const std::string& key) const {
    // Different keys can share a hash, so the hash only proposes slots. The key itself is not
    // stored and is worked out again from each candidate's name.
    return byNameKey_.Find(TextHash(key), [&](PlayerTable::Slot slot) {
        std::optional<std::string_view> name = players_.DisplayName(slot);
        return name && NameKey(std::string(*name)) == key;
    });
}

PlayerTable::Slot LeaderboardService::LookKeyHolder(const std::string& look) const {
    return byLookKey_.Find(TextHash(look), [&](PlayerTable::Slot slot) {
        std::optional<std::string_view> name = players_.DisplayName(slot);
        return name && LookKey(std::string(*name)) == look;
    });
}

void LeaderboardService::OnCommitFailed() {
    // Held across both steps. Calls submit their writes under this same lock, so none can queue
    // work based on the abandoned state between the failing of the queue and the reload.
    std::unique_lock lock(mutex_);
    // What is still queued was worked out from the state the failed commit left behind.
    commits_->FailQueued();
    try {
        Reload();
    } catch (const std::exception& failure) {
        // Reported here and not passed on, so the exception does not escape into the commit queue
        // that made the call.
        std::fprintf(stderr, "leaderboard state could not be reloaded: %s\n", failure.what());
    }
}

// May insert, so the caller must hold the exclusive lock. RuleOf has to know the statistic; the
// update call makes sure of that before it comes here.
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
    // Hashed before the lock is taken, as it needs only the fixed secret. Players are looked up
    // and stored by this hash, not by the custom id.
    std::string customIdHash = KeyedHash(secret_, customId);
    int64_t now = Now();
    std::vector<StoreWrite> writes;
    std::string data;
    std::shared_ptr<CommitWait> committed;
    {
        std::unique_lock lock(mutex_);
        bool newlyCreated = false;
        uint64_t player = 0;
        PlayerTable::Slot slot = players_.FindByCustomIdHash(customIdHash);
        if (slot != PlayerTable::kNone) {
            player = players_.Id(slot);
        } else {
            if (!createAccount) {
                throw AccountNotFound();
            }
            // Reached only when an account is about to be made, so logins of existing players do
            // not use up the address's allowance. A nonzero result is the wait passed on in the
            // refusal, and nothing has been changed yet.
            if (int wait = newAccounts_.Take(address, options_.clock())) {
                throw RateLimitExceeded(wait);
            }
            // Draws again on 0 or on an id already taken, so every new player's id is nonzero and
            // unique in the table.
            do {
                player = SecureRandomU64();
            } while (player == 0 || players_.Find(player) != PlayerTable::kNone);
            slot = players_.Add(player, customIdHash, now);
            writes.push_back(AddPlayer{player, customIdHash, now});
            newlyCreated = true;
        }
        // Must be read before the next line overwrites it, as the answer reports the earlier
        // login.
        int64_t previousLogin = players_.LastLogin(slot);
        players_.SetLastLogin(slot, now);
        std::vector<std::string> forgotten;
        // A setting of 0 tickets per player is raised to 1, leaving room for the ticket being
        // issued. The hashes of those pushed out come back in `forgotten` and are deleted in the
        // same group of writes.
        IssuedTicket ticket =
            tickets_.Issue(player, now, std::max<size_t>(1, options_.ticketsPerPlayer), forgotten);
        for (std::string& hash : forgotten) {
            writes.push_back(ForgetTicket{std::move(hash)});
        }
        writes.push_back(RecordLogin{player, now, ticket.hash, ticket.expires});
        // Expired tickets are swept on every 1024th successful login rather than each time. The
        // database is asked to delete them only if the sweep found some in memory.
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
        // The answer holds a pointer to this string, so it has to live until LoginAnswer has
        // returned.
        std::string name(players_.DisplayName(slot).value_or(""));
        if (login.showDisplayName && players_.DisplayName(slot)) {
            answer.profileName = &name;
        }
        data = LoginAnswer(answer, options_.titleId);
        // Submitted while still locked: otherwise another call could change the same player later
        // yet queue first, and the older write would win in the database.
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
        PlayerTable::Slot self = players_.Find(player);
        if (self == PlayerTable::kNone) {
            throw StoreError("a ticket's player is not known");
        }
        PlayerTable::Slot owner = NameKeyHolder(key);
        // The player's own slot is let through, so a new spelling with the same key as the present
        // name is allowed.
        if (owner != PlayerTable::kNone && owner != self) {
            throw NameNotAvailable();
        }
        // An owned copy, because the old name's keys are still needed to take it out of the
        // indexes.
        std::optional<std::string> current(players_.DisplayName(self));
        if (current == name) {
            return {NameAnswer(name), nullptr};
        }
        // Checked only for a real change: a player whose stored name shares its look-alike key
        // with another's can still send that same name without being refused.
        PlayerTable::Slot lookAlike = LookKeyHolder(rename.look);
        if (lookAlike != PlayerTable::kNone && lookAlike != self) {
            throw NameNotAvailable();
        }
        // Both old entries go before the name is replaced, so the freed keys can be taken by
        // others and each index has one entry for this slot.
        if (current) {
            byNameKey_.Erase(TextHash(NameKey(*current)), self);
            byLookKey_.Erase(TextHash(LookKey(*current)), self);
        }
        players_.SetDisplayName(self, name);
        byNameKey_.Insert(TextHash(key), self);
        byLookKey_.Insert(TextHash(rename.look), self);
        committed = commits_->Submit({SetDisplayName{player, name, key, rename.look}});
    }
    return {NameAnswer(name), std::move(committed)};
}

CallResult LeaderboardService::UpdatePlayerStatistics(uint64_t player,
                                                      const std::vector<StatisticUpdate>& updates,
                                                      std::string_view updateId) {
    std::shared_ptr<CommitWait> committed;
    {
        // Called for its refusal alone. Every name is checked before the lock, so an unknown
        // statistic stops the call before a window or board is created.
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
            // With 100 on the board, an update of 50 gives 150 under a sum, while 80 under a
            // highest-value rule gives 100 again, which is unchanged and so recorded as nullopt. A
            // player not yet on the board passes nullopt as the current value.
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
            // Each changed value takes its own number: with the counter at 7, two changes get 7
            // and 8. Unchanged ones are skipped and use none.
            uint64_t reached = nextReached_++;
            BoardFor(updates[i].name).Set(player, *kept[i], reached);
            writes.push_back(SetStatistic{player, updates[i].name, *kept[i], reached});
        }
        // The id is remembered even when no value changed, and in the same group as the values, so
        // the two become durable together or not at all.
        if (window != nullptr) {
            std::string id(updateId);
            uint64_t sequence = window->Add(id);
            writes.push_back(RememberUpdateId{player, sequence, std::move(id)});
        }
        // Only an update without an id that changed nothing gets here, so there is no write to
        // wait for.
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
        NamedRow entry{row.player, row.value, row.position, std::nullopt};
        // A row whose player is not in the table is still listed, without a name.
        PlayerTable::Slot slot = players_.Find(row.player);
        if (slot != PlayerTable::kNone) {
            entry.displayName = players_.DisplayName(slot);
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
    // Looked up with find, not BoardFor, which could insert under a shared lock. A kept statistic
    // nobody has a value for yet gives an empty page, while one not kept was refused above.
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
    // The player named in the request, or the caller when none is named. An unknown target is
    // refused even if the board does not exist yet.
    uint64_t target = around.player.value_or(player);
    std::shared_lock lock(mutex_);
    if (players_.Find(target) == PlayerTable::kNone) {
        throw AccountNotFound();
    }
    std::vector<BoardRow> rows;
    auto board = boards_.find(around.statistic);
    if (board != boards_.end()) {
        rows = board->second.Around(target, around.count);
    }
    // The answer is fully built before the lock is released, so rows and names come from the same
    // state.
    return {BoardAnswer(Named(rows), options_.titleId, around.showDisplayName), nullptr};
}

}  // namespace zalvoria
