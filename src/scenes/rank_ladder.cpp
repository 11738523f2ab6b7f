/*
 * Turns one table of rank names and experience totals into the pair of parallel lists that
 * PlayerExpManager::LevelExp holds.
 */
#include "scenes/rank_ladder.h"

namespace zalvoria {

PlayerExpManager::LevelExp RankLadder() {
    struct Rank {
        const char* name;
        // The total at which the rank ends and the next one starts, so Counting Cub runs from 10
        // to 30. The rows must keep rising.
        std::int32_t endsAt;
    };
    // Questions 1 to 4 of a set bring level 2; a whole set of 1000 is half a million points.
    static constexpr Rank kRanks[] = {
        {"Number Sprout", 10},
        {"Counting Cub", 30},
        {"Digit Explorer", 60},
        {"Sum Scout", 100},
        {"Column Climber", 200},
        {"Carry Captain", 400},
        {"Times Tamer", 750},
        {"Remainder Ranger", 1'250},
        {"Puzzle Pilot", 2'000},
        {"Number Knight", 3'500},
        {"Decimal Dragon", 6'000},
        {"Maths Wizard", 10'000},
        {"Abacus Ace", 20'000},
        {"Calculation Comet", 40'000},
        {"Galaxy Genius", 80'000},
        {"Number Legend", 150'000},
        {"Sum Grandmaster", 300'000},
        {"Zalvoria Champion", 600'000},
        {"Star of Zalvoria", 1'200'000},
        {"Zalvoria Legend", 2'500'000},
    };
    PlayerExpManager::LevelExp ladder;
    // Both lists grow together, so one index describes one rank: index 2 gives Digit Explorer and
    // 60. The order of the rows is the order of the ranks.
    for (const Rank& r : kRanks) {
        ladder.expName.emplace_back(r.name);
        ladder.expLevelFloor.push_back(r.endsAt);
    }
    return ladder;
}

}  // namespace zalvoria
