/*
 * Walks the three difficulties once, reading each one's total and then its sets' counts from one
 * store, and writes them as count over maximum. Start picks the store, Label maps a difficulty and
 * set to the field that shows it, and Write formats the pair or skips an unassigned label. The
 * grand total is summed along the way, so it is written last.
 */
#include "shell/home_manager.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/services/grouped_number.h"

namespace zalvoria {

namespace {
// Every set holds this many questions; the counters show how far of them a child got.
constexpr std::int64_t kQuestionsPerSet = 1000;

// "count / out of", both grouped as counters are.
void Write(Ref<TextLabel>& label, std::int64_t count, std::int64_t outOf) {
    if (label) {
        label->text = FormatCount(count) + " / " + FormatCount(outOf);
    }
}
}  // namespace

// Slot 0 of an array is the difficulty's total and the slots after it are its sets in order, so
// each array must hold SetCount + 1 entries.
Ref<TextLabel>& HomeManager::Label(Difficulty difficulty, int set) {
    Ref<TextLabel>* easy[] = {&textEasyTotalSolve, &textEasyLevel1TotalSolve,
                              &textEasyLevel2TotalSolve, &textEasyLevel3TotalSolve};
    Ref<TextLabel>* intermediate[] = {
        &textIntermediateTotalSolve, &textIntermediateLevel1TotalSolve,
        &textIntermediateLevel2TotalSolve, &textIntermediateLevel3TotalSolve};
    Ref<TextLabel>* hard[] = {&textHardTotalSolve, &textHardLevel1TotalSolve,
                              &textHardLevel2TotalSolve, &textHardLevel3TotalSolve,
                              &textHardLevel4TotalSolve};
    // The bound depends on the difficulty: index 4 exists in the hard array but would run past the
    // end of the other two.
    if (set < 0 || set > PlayerprefManager::SetCount(difficulty)) {
        throw std::out_of_range("no counter for set " + std::to_string(set));
    }
    switch (difficulty) {
        case Difficulty::easy:
            return *easy[set];
        case Difficulty::intermediate:
            return *intermediate[set];
        case Difficulty::hard:
            break;
    }
    return *hard[set];
}

void HomeManager::Start() {
    const PlayerprefManager& store =
        playerprefManager ? *playerprefManager : PlayerprefManager::Instance();
    std::int64_t all = 0;
    // In the order of the labels: each difficulty's total, then its sets.
    for (const Difficulty d : {Difficulty::easy, Difficulty::intermediate, Difficulty::hard}) {
        const int sets = PlayerprefManager::SetCount(d);
        const std::int32_t total = store.GetTotalSolveAll(d);
        all += total;
        // With three sets the maximum is 3 * 1000 = 3000.
        Write(Label(d, 0), total, sets * kQuestionsPerSet);
        for (int set = 1; set <= sets; ++set) {
            Write(Label(d, set), store.GetTotalSolve(d, set), kQuestionsPerSet);
        }
    }
    // Ten is 3 + 3 + 4, the sets in Label's three arrays; it is written out here, so it must be
    // changed together with them.
    Write(textAllTotalSolve, all, 10 * kQuestionsPerSet);
}

}  // namespace zalvoria
