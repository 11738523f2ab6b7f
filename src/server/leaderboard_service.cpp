#include "server/leaderboard_service.h"

#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>
#include <set>

#include "server/display_name.h"
#include "server/envelope.h"
#include "server/keyed_hash.h"
#include "server/request_fields.h"
#include "server/secure_random.h"
#include "server/utf8.h"

namespace zalvoria {
namespace {

constexpr size_t kLongestCustomId = 100;
constexpr size_t kLongestStatisticName = 100;
constexpr int64_t kLargestPage = 100;
constexpr int64_t kDefaultPage = 10;
constexpr uint64_t kLoginsBetweenTicketPurges = 1024;
constexpr int64_t kLargestInt32 = std::numeric_limits<int32_t>::max();
constexpr int64_t kSmallestInt32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kLargestUint32 = std::numeric_limits<uint32_t>::max();

// "2024-05-01T08:30:00.000Z".
std::string IsoTime(int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000Z", &parts);
    return text;
}

size_t CodePoints(const std::string& text) {
    std::optional<std::u32string> decoded = DecodeUtf8(text);
    return decoded ? decoded->size() : 0;
}

// ShowDisplayName of an optional ProfileConstraints object: shown unless constraints are
// given without asking for it.
bool ShowsDisplayName(const nlohmann::json& request) {
    const nlohmann::json* constraints = FindField(request, "ProfileConstraints");
    if (constraints == nullptr) {
        return true;
    }
    if (!constraints->is_object()) {
        throw InvalidParams("ProfileConstraints", "ProfileConstraints must be an object.");
    }
    return OptionalBool(*constraints, "ShowDisplayName", false);
}

std::string StatisticNameOf(const nlohmann::json& request) {
    std::string name = RequiredString(request, "StatisticName");
    size_t length = CodePoints(name);
    if (length == 0 || length > kLongestStatisticName) {
        throw InvalidParams("StatisticName",
                            "The StatisticName field must be between 1 and 100 characters.");
    }
    return name;
}

std::string JsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LeaderboardService::LeaderboardService(Store& store, ServiceOptions options)
    : store_(store),
      options_(std::move(options)),
      newAccounts_(options_.accountLimit, options_.accountWindow) {
    options_.aggregations.try_emplace("CompetitionHighScore", Aggregation::Max);
    options_.aggregations.try_emplace("ExperienceTotalScore", Aggregation::Sum);
    if (!options_.clock) {
        options_.clock = [] { return std::chrono::system_clock::now(); };
    }
    secret_ = store_.Secret();
    {
        std::unique_lock lock(mutex_);
        Reload();
    }
    commits_ = std::make_unique<CommitQueue>(store_, [this] { OnCommitFailed(); });
}

LeaderboardService::~LeaderboardService() = default;

int64_t LeaderboardService::Now() const {
    return std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch())
        .count();
}

std::string LeaderboardService::PlayFabIdText(uint64_t player) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(player));
    return text;
}

std::optional<uint64_t> LeaderboardService::ParsePlayFabId(const std::string& text) {
    if (text.size() != 16) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4) | static_cast<uint64_t>(digit);
    }
    return value;
}

void LeaderboardService::Reload() {
    StoreSnapshot snapshot = store_.Load(Now());
    players_.clear();
    byCustomId_.clear();
    byNameKey_.clear();
    boards_.clear();
    tickets_.Clear();
    nextReached_ = 1;
    for (StoredPlayer& stored : snapshot.players) {
        Player& player = players_[stored.id];
        player.lastLogin = stored.lastLogin;
        if (stored.displayName) {
            player.nameKey = NameKey(*stored.displayName);
            player.displayName = std::move(stored.displayName);
            byNameKey_[player.nameKey] = stored.id;
        }
        byCustomId_[stored.customIdHash] = stored.id;
    }
    for (const StoredStatistic& statistic : snapshot.statistics) {
        BoardFor(statistic.name).Set(statistic.player, statistic.value, statistic.reached);
        nextReached_ = std::max(nextReached_, statistic.reached + 1);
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
    auto configured = options_.aggregations.find(statistic);
    Aggregation aggregation =
        configured == options_.aggregations.end() ? Aggregation::Last : configured->second;
    return boards_.emplace(statistic, Board(aggregation)).first->second;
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

nlohmann::json LeaderboardService::Profile(uint64_t player, bool showDisplayName) const {
    nlohmann::json profile = {{"PlayerId", PlayFabIdText(player)}, {"TitleId", options_.titleId}};
    auto found = players_.find(player);
    if (showDisplayName && found != players_.end() && found->second.displayName) {
        profile["DisplayName"] = *found->second.displayName;
    }
    return profile;
}

CallResult LeaderboardService::LoginWithCustomID(const nlohmann::json& request,
                                                 const std::string& address) {
    const nlohmann::json* title = FindField(request, "TitleId");
    if (title == nullptr) {
        throw InvalidParams("TitleId", "The TitleId field is required.");
    }
    if (!title->is_string() || title->get<std::string>() != options_.titleId) {
        throw InvalidTitleId();
    }
    std::string customId = RequiredString(request, "CustomId");
    size_t length = CodePoints(customId);
    if (length == 0 || length > kLongestCustomId) {
        throw InvalidParams("CustomId", "The CustomId field must be between 1 and 100 characters.");
    }
    bool createAccount = OptionalBool(request, "CreateAccount", false);
    bool wantsProfile = false;
    bool showDisplayName = true;
    if (const nlohmann::json* info = FindField(request, "InfoRequestParameters")) {
        if (!info->is_object()) {
            throw InvalidParams("InfoRequestParameters",
                                "InfoRequestParameters must be an object.");
        }
        wantsProfile = OptionalBool(*info, "GetPlayerProfile", false);
        showDisplayName = ShowsDisplayName(*info);
    }

    std::string customIdHash = KeyedHash(secret_, customId);
    int64_t now = Now();
    std::vector<StoreWrite> writes;
    nlohmann::json data;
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

        std::string playFabId = PlayFabIdText(player);
        data = {{"PlayFabId", playFabId},
                {"SessionTicket", ticket.ticket},
                {"NewlyCreated", newlyCreated},
                {"LastLoginTime", IsoTime(previousLogin)},
                {"EntityToken",
                 {{"EntityToken", HexUpper(SecureRandomBytes(16))},
                  {"TokenExpiration", IsoTime(ticket.expires)},
                  {"Entity", {{"Id", playFabId}, {"Type", "title_player_account"}}}}}};
        if (wantsProfile) {
            data["InfoResultPayload"] = nlohmann::json::object();
            // A brand-new account has no profile yet, as on the hosted service.
            if (!newlyCreated) {
                data["InfoResultPayload"]["PlayerProfile"] = Profile(player, showDisplayName);
            }
        }
        committed = commits_->Submit(std::move(writes));
    }
    return {JsonText(data), std::move(committed)};
}

CallResult LeaderboardService::UpdateUserTitleDisplayName(uint64_t player,
                                                          const nlohmann::json& request) {
    std::string name = RequiredString(request, "DisplayName");
    if (std::optional<std::string> problem = DisplayNameProblem(name)) {
        throw InvalidParams("DisplayName", *problem);
    }
    std::string key = NameKey(name);
    std::shared_ptr<CommitWait> committed;
    {
        std::unique_lock lock(mutex_);
        auto owner = byNameKey_.find(key);
        if (owner != byNameKey_.end() && owner->second != player) {
            throw NameNotAvailable();
        }
        Player& record = players_[player];
        if (record.displayName == name) {
            return {JsonText({{"DisplayName", name}}), nullptr};
        }
        if (record.displayName) {
            byNameKey_.erase(record.nameKey);
        }
        record.displayName = name;
        record.nameKey = key;
        byNameKey_[key] = player;
        committed = commits_->Submit({SetDisplayName{player, name, key}});
    }
    return {JsonText({{"DisplayName", name}}), std::move(committed)};
}

CallResult LeaderboardService::UpdatePlayerStatistics(uint64_t player,
                                                      const nlohmann::json& request) {
    const nlohmann::json* list = FindField(request, "Statistics");
    if (list == nullptr || !list->is_array() || list->empty()) {
        throw InvalidParams("Statistics", "Statistics must be a list of at least one statistic.");
    }
    struct Update {
        std::string name;
        int32_t value;
    };
    std::vector<Update> updates;
    std::set<std::string> seen;
    for (const nlohmann::json& item : *list) {
        if (!item.is_object()) {
            throw InvalidParams("Statistics", "Each statistic must be an object.");
        }
        std::string name = StatisticNameOf(item);
        const nlohmann::json* value = FindField(item, "Value");
        if (value == nullptr) {
            throw InvalidParams("Value", "The Value field is required.");
        }
        auto number =
            static_cast<int32_t>(IntegerInRange(*value, "Value", kSmallestInt32, kLargestInt32));
        // Versions are not used yet: checked for type, otherwise every update goes to the
        // one board of the statistic.
        OptionalIntegerInRange(item, "Version", 0, kLargestUint32, 0);
        if (!seen.insert(name).second) {
            throw DuplicateStatisticName(name);
        }
        updates.push_back({std::move(name), number});
    }

    std::shared_ptr<CommitWait> committed;
    {
        std::unique_lock lock(mutex_);
        // All or nothing: every new value is worked out before any board changes.
        std::vector<std::optional<int32_t>> kept;
        for (const Update& update : updates) {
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
        if (writes.empty()) {
            return {"{}", nullptr};
        }
        committed = commits_->Submit(std::move(writes));
    }
    return {"{}", std::move(committed)};
}

nlohmann::json LeaderboardService::Rows(const std::vector<BoardRow>& rows,
                                        bool showDisplayName) const {
    nlohmann::json list = nlohmann::json::array();
    for (const BoardRow& row : rows) {
        nlohmann::json entry = {{"PlayFabId", PlayFabIdText(row.player)},
                                {"StatValue", row.value},
                                {"Position", row.position},
                                {"Profile", Profile(row.player, showDisplayName)}};
        auto found = players_.find(row.player);
        if (found != players_.end() && found->second.displayName) {
            entry["DisplayName"] = *found->second.displayName;
        }
        list.push_back(std::move(entry));
    }
    return list;
}

CallResult LeaderboardService::GetLeaderboard(uint64_t, const nlohmann::json& request) {
    std::string statistic = StatisticNameOf(request);
    auto start = RequiredIntegerInRange(request, "StartPosition", 0, kLargestInt32);
    auto count = OptionalIntegerInRange(request, "MaxResultsCount", 1, kLargestPage, kDefaultPage);
    bool showDisplayName = ShowsDisplayName(request);
    std::shared_lock lock(mutex_);
    std::vector<BoardRow> rows;
    auto board = boards_.find(statistic);
    if (board != boards_.end()) {
        rows = board->second.Page(static_cast<size_t>(start), static_cast<size_t>(count));
    }
    return {JsonText({{"Leaderboard", Rows(rows, showDisplayName)}, {"Version", 0}}), nullptr};
}

CallResult LeaderboardService::GetLeaderboardAroundPlayer(uint64_t player,
                                                          const nlohmann::json& request) {
    std::string statistic = StatisticNameOf(request);
    auto count = OptionalIntegerInRange(request, "MaxResultsCount", 1, kLargestPage, kDefaultPage);
    bool showDisplayName = ShowsDisplayName(request);
    uint64_t target = player;
    if (std::optional<std::string> named = OptionalString(request, "PlayFabId")) {
        std::optional<uint64_t> parsed = ParsePlayFabId(*named);
        if (!parsed) {
            throw InvalidParams("PlayFabId", "The PlayFabId field must be 16 hexadecimal digits.");
        }
        target = *parsed;
    }
    std::shared_lock lock(mutex_);
    if (players_.count(target) == 0) {
        throw AccountNotFound();
    }
    std::vector<BoardRow> rows;
    auto board = boards_.find(statistic);
    if (board != boards_.end()) {
        rows = board->second.Around(target, static_cast<size_t>(count));
    }
    return {JsonText({{"Leaderboard", Rows(rows, showDisplayName)}, {"Version", 0}}), nullptr};
}

}  // namespace zalvoria
