#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/aggregation.h"

namespace zalvoria {

// The game's calls as read from their JSON bodies, checked field by field: each reader throws
// the ApiError the client should hear (InvalidParams naming the field, InvalidTitleId,
// DuplicateStatisticName). Every store reads its calls through these.

struct LoginRequest {
    std::string customId;
    bool createAccount = false;
    bool wantsProfile = false;
    bool showDisplayName = true;
};
LoginRequest ReadLogin(const nlohmann::json& body, const std::string& titleId);

// The new display name, checked (DisplayNameProblem, then NameLookProblem), with its uniqueness
// key and its look-alike key: a store refuses it with NameNotAvailable when another player's
// name has either.
struct RenameRequest {
    std::string name;
    std::string key;
    std::string look;
};
RenameRequest ReadRename(const nlohmann::json& body);

struct StatisticUpdate {
    std::string name;
    int32_t value = 0;
};
std::vector<StatisticUpdate> ReadStatisticUpdates(const nlohmann::json& body);

struct PageRequest {
    std::string statistic;
    size_t start = 0;
    size_t count = 10;
    bool showDisplayName = true;
};
PageRequest ReadPage(const nlohmann::json& body);

struct AroundRequest {
    std::string statistic;
    size_t count = 10;
    bool showDisplayName = true;
    // Whose window; the caller's when absent.
    std::optional<uint64_t> player;
};
AroundRequest ReadAround(const nlohmann::json& body);

// The statistics a server keeps boards for, each with its rule.
using KeptStatistics = std::map<std::string, Aggregation>;
// The game's two ("CompetitionHighScore" keeps the highest, "ExperienceTotalScore" the sum),
// unless `configured` sets them otherwise, and those of `configured`.
KeptStatistics WithTheGamesStatistics(KeptStatistics configured);
// The rule of `statistic`; throws InvalidParams on StatisticName when the server keeps no
// board of that name, so a client cannot make boards of its own.
Aggregation RuleOf(const KeptStatistics& kept, const std::string& statistic);
// Whether `name` can name a kept statistic: 1 to 100 characters of printable UTF-8 (no
// control, format, private-use or unassigned code points).
bool IsPrintableStatisticName(const std::string& name);

// Player ids on the wire: 16 hexadecimal digits (upper case when written).
std::string PlayFabIdText(uint64_t player);
std::optional<uint64_t> ParsePlayFabId(std::string_view text);

}  // namespace zalvoria
