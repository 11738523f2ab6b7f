/*
 * Turns the experience total kept in the preferences into a level by walking the ascending table
 * of floors. Loading, adding and setting all end in SetPlayerLevel, which writes level, name and
 * milestones together. The two progress methods subtract from those milestones, so SetPlayerLevel
 * must have run for the present total first.
 */
#include "progression/player_exp_manager.h"

#include <algorithm>
#include <limits>

#include "platform/engine/services.h"

namespace zalvoria {

namespace {
// Callers add and subtract in 64 bits and narrow here, because signed 32-bit overflow is
// undefined.
std::int32_t Clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void PlayerExpManager::Start() {
    playerExp = preferences().GetInt(playerPrefName);
    SetPlayerLevel(playerExp);
}

void PlayerExpManager::AddPlayerExp(std::int32_t value) {
    playerExp = Clamped(std::int64_t(playerExp) + value);
    preferences().SetInt(playerPrefName, playerExp);
    SetPlayerLevel(playerExp);
}

void PlayerExpManager::SetPlayerExp(std::int32_t exp) {
    preferences().SetInt(playerPrefName, exp);
    playerExp = exp;
    SetPlayerLevel(exp);
}

void PlayerExpManager::AssignPlayerExp() {
    playerExp = preferences().GetInt(playerPrefName);
}

void PlayerExpManager::SetPlayerLevel(std::int32_t exp) {
    const auto& floors = levelExp.expLevelFloor;
    const auto& names = levelExp.expName;
    auto name = [&names](std::size_t i) { return i < names.size() ? names[i] : std::string(); };
    if (floors.empty()) {
        playerLevel = 1;
        playerExpLevelName = name(0);
        currentMilestone = 0;
        nextMilestone = 1;
        return;
    }
    const std::size_t n = floors.size();
    std::size_t i = 0;
    // Stops at the first floor above exp: with floors 100, 250, 500, a total of 120 stops at i =
    // 1, giving level 2 between 100 and 250.
    while (i < n && !(exp < floors[i])) {
        ++i;
    }
    if (i < n) {
        playerExpLevelName = name(i);
        playerLevel = static_cast<std::int32_t>(i + 1);
        currentMilestone = i == 0 ? 0 : floors[i - 1];
        nextMilestone = i == n - 1 ? Clamped(std::int64_t(floors[i]) + 1) : floors[i];
    } else {
        playerExpLevelName = name(n - 1);
        playerLevel = static_cast<std::int32_t>(n);
        currentMilestone = floors[n - 1];
        // One past the floor keeps the span at 1, not 0, unless the floor is already the 32-bit
        // maximum.
        nextMilestone = Clamped(std::int64_t(floors[n - 1]) + 1);
    }
}

std::int32_t PlayerExpManager::CalculateEndProgressMilestone() {
    endProgressExp = Clamped(std::int64_t(nextMilestone) - currentMilestone);
    return endProgressExp;
}

std::int32_t PlayerExpManager::CalculateStartProgressMilestone() {
    // Negative when the total is below zero, since level 1 starts at 0.
    startProgressExp = Clamped(std::int64_t(playerExp) - currentMilestone);
    return startProgressExp;
}

}  // namespace zalvoria
