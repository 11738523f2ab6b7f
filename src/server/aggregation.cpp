/*
 * Reads the name of an aggregation and applies it to a player's stored value and a new one.
 */
#include "server/aggregation.h"

#include <algorithm>
#include <limits>

namespace zalvoria {

std::optional<Aggregation> ParseAggregation(const std::string& text) {
    if (text == "Last") {
        return Aggregation::Last;
    }
    if (text == "Min") {
        return Aggregation::Min;
    }
    if (text == "Max") {
        return Aggregation::Max;
    }
    if (text == "Sum") {
        return Aggregation::Sum;
    }
    return std::nullopt;
}

std::optional<int32_t> Aggregate(Aggregation aggregation, std::optional<int32_t> current,
                                 int32_t incoming) {
    // A first value is kept as it is, whatever the aggregation.
    if (!current) {
        return incoming;
    }
    switch (aggregation) {
        case Aggregation::Last:
            return incoming;
        case Aggregation::Min:
            return std::min(*current, incoming);
        case Aggregation::Max:
            return std::max(*current, incoming);
        case Aggregation::Sum: {
            // Added in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 gives
            // 2147483648, which the check then refuses.
            int64_t sum = int64_t{*current} + int64_t{incoming};
            if (sum < std::numeric_limits<int32_t>::min() ||
                sum > std::numeric_limits<int32_t>::max()) {
                return std::nullopt;
            }
            return static_cast<int32_t>(sum);
        }
    }
    // Reached only by a value outside the four enumerators.
    return incoming;
}

}  // namespace zalvoria
