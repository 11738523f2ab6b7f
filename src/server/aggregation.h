#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zalvoria {

// How a statistic combines a player's successive updates: keep the last value sent, the
// lowest, the highest, or add them up. Chosen per statistic when the server starts.
enum class Aggregation { Last, Min, Max, Sum };

// "Last", "Min", "Max" or "Sum" (exact spelling); nullopt for anything else.
std::optional<Aggregation> ParseAggregation(const std::string& text);

// The value the player keeps after sending `incoming`; `current` is absent when the player has
// no value yet. nullopt when a sum would leave the 32-bit range (the update is then refused
// and the stored value stays).
std::optional<int32_t> Aggregate(Aggregation aggregation, std::optional<int32_t> current,
                                 int32_t incoming);

}  // namespace zalvoria
