#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zalvoria {

// Readers of the fields of a call's JSON body. A field that is null counts as absent. Each
// reader throws InvalidParams naming `field` in errorDetails when the field is required and
// absent, of another JSON type, or out of range. Numbers must be JSON integers: 1.0 and "1" are
// refused rather than guessed at.

// The member `field` of `object`, or nullptr when it is absent or null.
const nlohmann::json* FindField(const nlohmann::json& object, const std::string& field);

std::string RequiredString(const nlohmann::json& object, const std::string& field);
std::optional<std::string> OptionalString(const nlohmann::json& object, const std::string& field);
bool OptionalBool(const nlohmann::json& object, const std::string& field, bool fallback);

// An integer in [low, high]; `reportAs` names it in errorDetails.
int64_t IntegerInRange(const nlohmann::json& value, const std::string& reportAs, int64_t low,
                       int64_t high);
int64_t RequiredIntegerInRange(const nlohmann::json& object, const std::string& field, int64_t low,
                               int64_t high);
int64_t OptionalIntegerInRange(const nlohmann::json& object, const std::string& field, int64_t low,
                               int64_t high, int64_t fallback);

}  // namespace zalvoria
