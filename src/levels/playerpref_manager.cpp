/*
 * Keeps solved counts in the preference store under keys built from a difficulty's prefix. Writing
 * one set's count also rewrites that difficulty's total by reading its sets back, while reading
 * the total returns the stored sum without adding anything up.
 */
#include "levels/playerpref_manager.h"

#include "platform/engine/services.h"

namespace zalvoria {

const std::string& PlayerprefManager::Prefix(Difficulty difficulty) const {
    switch (difficulty) {
        case Difficulty::easy:
            return prefNameTotalSolveLevelSelectionEasy;
        case Difficulty::intermediate:
            return prefNameTotalSolveLevelSelectionIntermediate;
        case Difficulty::hard:
            break;
    }
    return prefNameTotalSolveLevelSelectionHard;
}

std::string PlayerprefManager::SetKey(Difficulty difficulty, int set) const {
    // An empty key marks a set number out of range, and the callers test for it before touching
    // the store. Set 4 therefore gets a key for hard only.
    if (set < 1 || set > SetCount(difficulty)) {
        return {};
    }
    return Prefix(difficulty) + " Set " + std::to_string(set);
}

void PlayerprefManager::SetTotalSolve(Difficulty difficulty, int set, std::int32_t value) {
    const std::string key = SetKey(difficulty, set);
    if (key.empty()) {
        return;
    }
    preferences().SetInt(key, value);
    // Must follow the write, since the sum reads this count back from the store.
    SetTotalSolveAll(difficulty);
}

std::int32_t PlayerprefManager::GetTotalSolve(Difficulty difficulty, int set) const {
    const std::string key = SetKey(difficulty, set);
    return key.empty() ? 0 : preferences().GetInt(key);
}

void PlayerprefManager::SetTotalSolveAll(Difficulty difficulty) {
    // 32-bit arithmetic that wraps, as the stored counts are 32-bit.
    std::uint32_t sum = 0;
    for (int set = 1; set <= SetCount(difficulty); ++set) {
        // Negative counts still work through the cast: 5 and -2 add up to 3 once converted back.
        sum += static_cast<std::uint32_t>(GetTotalSolve(difficulty, set));
    }
    preferences().SetInt(Prefix(difficulty), static_cast<std::int32_t>(sum));
}

std::int32_t PlayerprefManager::GetTotalSolveAll(Difficulty difficulty) const {
    return preferences().GetInt(Prefix(difficulty));
}

}  // namespace zalvoria
