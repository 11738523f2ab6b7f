#pragma once

#include <cstdint>
#include <vector>

namespace zalvoria {

// The settings of one level of a difficulty. Both generators use this shape with their own
// range records (the addition and subtraction generator's records have no second bound).
template <class WholeRange, class DecimalRange>
struct BasicLevel {
    // The level number that the generator's `level` selects.
    std::int32_t level = 0;
    // Entry l: the last question number (from 0) that has totalOperand[l] operands.
    std::vector<std::int32_t> difficulityBasedOnCurrentTotalExpression;
    std::vector<std::int32_t> totalOperand;
    bool isWholeNumber = false;
    // Looked at only when isWholeNumber is false; both false make the mixed kind.
    bool isDecimalNumber = false;
    // Listed in increasing order of maxCurrentExpressionCount.
    std::vector<WholeRange> minMaxWholeNumber;
    // Ranges of the decimal and of the mixed kind.
    std::vector<DecimalRange> minMaxDecimalNumber;
};

// One difficulty with its levels.
template <class Gameplay, class Level>
struct BasicGameplayType {
    Gameplay gameplay{};
    std::vector<Level> level;
};

// Which numbers a level's questions hold.
enum class NumberKind { whole, decimal, mixed };

template <class Level>
NumberKind KindOf(const Level& level) {
    if (level.isWholeNumber) {
        return NumberKind::whole;
    }
    return level.isDecimalNumber ? NumberKind::decimal : NumberKind::mixed;
}

// The first level with the number `wanted`, or null.
template <class Level>
const Level* FindLevel(const std::vector<Level>& levels, std::int32_t wanted) {
    for (const Level& candidate : levels) {
        if (candidate.level == wanted) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace zalvoria
