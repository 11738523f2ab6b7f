#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;

// The gem balance: 10 on the first start, spent on reveals, the skill and name changes, won in
// the competition. It is stored under "Total Gem" and flushed at every change.
//
// Rules and pitfalls:
// - The balance is held twice: `totalGem`, which the labels show, and a masked shadow copy,
//   from which every read that matters is taken (GetTotalGem, and what is stored). Editing
//   `totalGem` in memory changes what the labels show, nothing else. What is stored is plain.
// - Spending tests first and takes second: Pay does both, or refuses and shows why (a log line,
//   the caller's note, the counter's shake). A price paid inside a larger save asks CanPay
//   first, which refuses the same way, and calls DecreaseGem within the save; DecreaseGem
//   itself never refuses and never goes below 0.
// - The balance never passes the largest 32-bit number and never goes below 0.
// - A scene that spends, earns or shows gems carries one; it reads the stored balance at start.
class GemManager final : public Behaviour, public InstanceSlot<GemManager> {
public:
    static constexpr const char* PREF_TOTAL_GEM_NAME = "Total Gem";
    static constexpr std::int32_t kStartingGems = 10;

    // ---- Authored with the scene, each optional.
    Ref<TextLabel> textGem;
    Ref<TextLabel> textGemOther;  // the balance on another panel
    Ref<GameObject> goCounter;    // what shakes when a price is refused (textGem's object if unset)

    // ---- State.
    std::int32_t totalGem = 0;
    std::int32_t totalGemAlternate = 0;
    std::int32_t multiplierOffsetAlternate = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    std::int32_t GetTotalGem() const;
    void IncreaseGem(std::int32_t num);
    void DecreaseGem(std::int32_t num);
    void SaveGem(std::int32_t num);
    void SaveGem();
    // Takes the stored balance again: after a save that kept none of its writes, the counter
    // shows what is kept.
    void ReadStoredBalance();

    // Pays `price` gems when the balance holds them; otherwise nothing is taken, the refusal is
    // logged, `note` (when the scene has it) is shown, and the counter shakes. True when paid.
    bool Pay(std::int32_t price, const Ref<GameObject>& note = {});
    // Whether `price` gems can be paid, refusing as Pay does when not; nothing is taken.
    bool CanPay(std::int32_t price, const Ref<GameObject>& note = {});

    // A short shake of the counter, so the child sees why a price was refused. A shake asked
    // for while one runs starts it again from the counter's resting place.
    void ShakeCounter();
    Routine IEShakeCounter();

private:
    void SetBalance(std::int64_t balance);

    Ref<GameObject> shaking_;
    Vec2 shakeRest_{};
    RoutineId shake_ = 0;
};

}  // namespace zalvoria
