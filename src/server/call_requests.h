#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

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

// The new display name, checked (DisplayNameProblem) and with its uniqueness key.
struct RenameRequest {
    std::string name;
    std::string key;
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

// Player ids on the wire: 16 hexadecimal digits (upper case when written).
std::string PlayFabIdText(uint64_t player);
std::optional<uint64_t> ParsePlayFabId(const std::string& text);

}  // namespace zalvoria
