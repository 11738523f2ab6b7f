#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

// The player's experience total, stored under "player exp", and the level it gives through
// the scene's level table: the level, its rank name and the two milestones the total lies
// between.
//
// Rules and pitfalls:
// - Entry k of the table names level k + 1 and holds the total at which it ends. A total equal
//   to a floor already belongs to the next level. The last level is reached both below the last
//   floor (milestones the floor before it and last floor + 1) and at or above it (last floor
//   and last floor + 1), so the bar is full from the last floor on.
// - Every change is stored when the call returns; the computed fields are valid after the
//   start step and after every change made here. AssignPlayerExp reads the stored total alone
//   and leaves the level as it was.
// - A table with no entry gives level 1 with no name; a name list shorter than the floors
//   gives the missing ranks no name.
class PlayerExpManager final : public Behaviour, public InstanceSlot<PlayerExpManager> {
public:
    struct LevelExp {
        std::vector<std::string> expName;         // rank of level k + 1
        std::vector<std::int32_t> expLevelFloor;  // ascending; where level k + 1 ends
    };

    // ---- Authored with the scene.
    std::string playerPrefName = "player exp";
    LevelExp levelExp;

    // ---- State, computed from the stored total.
    std::int32_t playerExp = 0;
    std::int32_t playerLevel = 0;
    std::string playerExpLevelName;
    std::int32_t currentMilestone = 0;
    std::int32_t nextMilestone = 0;
    std::int32_t endProgressExp = 0;
    std::int32_t startProgressExp = 0;

    void Awake() override { TakeInstanceSlot(); }
    void Start() override;

    // Adds `value` (a total never passes the largest 32-bit number) and stores the total.
    void AddPlayerExp(std::int32_t value);
    void SetPlayerExp(std::int32_t exp);
    std::int32_t GetPlayerExp() const { return playerExp; }
    void AssignPlayerExp();
    void SetPlayerLevel(std::int32_t exp);
    std::int32_t CalculateEndProgressMilestone();
    std::int32_t CalculateStartProgressMilestone();
    // Whether the total has reached the last floor of the table: the bar is full from there on.
    bool AtOrPastLastFloor() const {
        return !levelExp.expLevelFloor.empty() && playerExp >= levelExp.expLevelFloor.back();
    }
};

}  // namespace zalvoria
