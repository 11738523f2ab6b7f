#pragma once

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

enum class Difficulty { easy, intermediate, hard };

// How many questions the player has solved in each set of each difficulty, and per difficulty
// the total over its sets, kept in the preference store. Easy and intermediate have sets 1 to
// 3, hard sets 1 to 4. With P a difficulty's prefix the keys are P + " Set 1" ... and P alone
// for the total.
//
// Rules and pitfalls:
// - The object only names the keys; the counts outlive every scene. A scene that shows or
//   writes counts carries one with its operation's three prefixes.
// - Every set writer stores its value as given (a smaller one lowers the total) and then
//   rewrites the difficulty's total as the sum of its set counts, so a total is the sum as it
//   stood at the last write of any of its sets. A total never written reads 0.
// - The prefixes must be distinct, and none another's prefix followed by " Set n".
// - A set number the difficulty does not have (4 for easy, 0, 5) is neither read nor written:
//   it reads 0.
class PlayerprefManager final : public Behaviour, public InstanceSlot<PlayerprefManager> {
public:
    // Authored with the scene.
    std::string prefNameTotalSolveLevelSelectionEasy;
    std::string prefNameTotalSolveLevelSelectionIntermediate;
    std::string prefNameTotalSolveLevelSelectionHard;

    void Awake() override { TakeInstanceSlot(); }

    // The family, by difficulty and set number.
    void SetTotalSolve(Difficulty difficulty, int set, std::int32_t value);
    std::int32_t GetTotalSolve(Difficulty difficulty, int set) const;
    void SetTotalSolveAll(Difficulty difficulty);
    std::int32_t GetTotalSolveAll(Difficulty difficulty) const;

    static int SetCount(Difficulty difficulty) { return difficulty == Difficulty::hard ? 4 : 3; }
    const std::string& Prefix(Difficulty difficulty) const;
    // The key of a set's count; empty for a set the difficulty does not have.
    std::string SetKey(Difficulty difficulty, int set) const;

    // The members by name, as scenes bind them.
    void SetTotalSolveLevelSelectionEasySet1(std::int32_t v) {
        SetTotalSolve(Difficulty::easy, 1, v);
    }
    void SetTotalSolveLevelSelectionEasySet2(std::int32_t v) {
        SetTotalSolve(Difficulty::easy, 2, v);
    }
    void SetTotalSolveLevelSelectionEasySet3(std::int32_t v) {
        SetTotalSolve(Difficulty::easy, 3, v);
    }
    void SetTotalSolveLevelSelectionEasySetAll() { SetTotalSolveAll(Difficulty::easy); }
    std::int32_t GetTotalSolveLevelSelectionEasySet1() const {
        return GetTotalSolve(Difficulty::easy, 1);
    }
    std::int32_t GetTotalSolveLevelSelectionEasySet2() const {
        return GetTotalSolve(Difficulty::easy, 2);
    }
    std::int32_t GetTotalSolveLevelSelectionEasySet3() const {
        return GetTotalSolve(Difficulty::easy, 3);
    }
    std::int32_t GetTotalSolveLevelSelectionEasySetAll() const {
        return GetTotalSolveAll(Difficulty::easy);
    }

    void SetTotalSolveLevelSelectionIntermediateSet1(std::int32_t v) {
        SetTotalSolve(Difficulty::intermediate, 1, v);
    }
    void SetTotalSolveLevelSelectionIntermediateSet2(std::int32_t v) {
        SetTotalSolve(Difficulty::intermediate, 2, v);
    }
    void SetTotalSolveLevelSelectionIntermediateSet3(std::int32_t v) {
        SetTotalSolve(Difficulty::intermediate, 3, v);
    }
    void SetTotalSolveLevelSelectionIntermediateSetAll() {
        SetTotalSolveAll(Difficulty::intermediate);
    }
    std::int32_t GetTotalSolveLevelSelectionIntermediateSet1() const {
        return GetTotalSolve(Difficulty::intermediate, 1);
    }
    std::int32_t GetTotalSolveLevelSelectionIntermediateSet2() const {
        return GetTotalSolve(Difficulty::intermediate, 2);
    }
    std::int32_t GetTotalSolveLevelSelectionIntermediateSet3() const {
        return GetTotalSolve(Difficulty::intermediate, 3);
    }
    std::int32_t GetTotalSolveLevelSelectionIntermediateSetAll() const {
        return GetTotalSolveAll(Difficulty::intermediate);
    }

    void SetTotalSolveLevelSelectionHardSet1(std::int32_t v) {
        SetTotalSolve(Difficulty::hard, 1, v);
    }
    void SetTotalSolveLevelSelectionHardSet2(std::int32_t v) {
        SetTotalSolve(Difficulty::hard, 2, v);
    }
    void SetTotalSolveLevelSelectionHardSet3(std::int32_t v) {
        SetTotalSolve(Difficulty::hard, 3, v);
    }
    void SetTotalSolveLevelSelectionHardSet4(std::int32_t v) {
        SetTotalSolve(Difficulty::hard, 4, v);
    }
    void SetTotalSolveLevelSelectionHardSetAll() { SetTotalSolveAll(Difficulty::hard); }
    std::int32_t GetTotalSolveLevelSelectionHardSet1() const {
        return GetTotalSolve(Difficulty::hard, 1);
    }
    std::int32_t GetTotalSolveLevelSelectionHardSet2() const {
        return GetTotalSolve(Difficulty::hard, 2);
    }
    std::int32_t GetTotalSolveLevelSelectionHardSet3() const {
        return GetTotalSolve(Difficulty::hard, 3);
    }
    std::int32_t GetTotalSolveLevelSelectionHardSet4() const {
        return GetTotalSolve(Difficulty::hard, 4);
    }
    std::int32_t GetTotalSolveLevelSelectionHardSetAll() const {
        return GetTotalSolveAll(Difficulty::hard);
    }
};

}  // namespace zalvoria
