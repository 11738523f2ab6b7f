/*
 * Keeps the gem balance in the preferences: each change reads the stored value, applies the amount
 * in 64 bits and writes through Store.
 */
#include "competition/run_gems.h"

#include <algorithm>
#include <limits>

#include "platform/engine/services.h"

namespace zalvoria::run_gems {

namespace {
constexpr const char* kTotalGemKey = "Total Gem";
constexpr std::int32_t kStartingGems = 10;

void Store(std::int64_t balance) {
    // Clamping comes before narrowing: 3 gems less 5 gives -2, and 0 is stored.
    const auto kept =
        std::clamp<std::int64_t>(balance, 0, std::numeric_limits<std::int32_t>::max());
    preferences().SetInt(kTotalGemKey, static_cast<std::int32_t>(kept));
}
}  // namespace

std::int32_t GetTotalGem() {
    if (!preferences().HasKey(kTotalGemKey)) {
        Store(kStartingGems);
    }
    return preferences().GetInt(kTotalGemKey);
}

void DecreaseGem(std::int32_t num) {
    Store(std::int64_t(GetTotalGem()) - num);
}

void IncreaseGem(std::int32_t num) {
    Store(std::int64_t(GetTotalGem()) + num);
}

}  // namespace zalvoria::run_gems
