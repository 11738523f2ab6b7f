#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "server/call_requests.h"

namespace zalvoria {

// The body of an UpdatePlayerStatistics call in the plain form the game sends, read straight
// from its text without building a JSON document: {"Statistics":[{"StatisticName":"...",
// "Value":N},...]}, with any whitespace, any order of the fields and an optional integer
// "Version". The names must be printable ASCII without escapes, 1 to 100 characters.
//
// It answers only when the body is certainly valid and means exactly what ReadStatisticUpdates
// would read from it; anything else (escapes, other fields, nulls, numbers out of range or not
// whole, duplicate keys or names, malformed text) is nullopt, and the body goes the general way,
// which gives the same answer or the same refusal as always.
std::optional<std::vector<StatisticUpdate>> ReadPlainStatisticUpdates(std::string_view body);

}  // namespace zalvoria
