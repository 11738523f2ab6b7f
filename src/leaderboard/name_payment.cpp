/*
 * Moves the gem and the stored name of a paid rename, forwards when it is asked for and backwards
 * when it is refused.
 */
#include "leaderboard/name_payment.h"

#include "platform/engine/services.h"
#include "progression/gem_manager.h"

namespace zalvoria {

bool PayForName(int gems) {
    GemManager& balance = GemManager::Instance();
    if (gems < 0) {
        // The sign is turned, so PayForName(-1) adds one gem and skips the balance check.
        balance.IncreaseGem(-gems);
        return true;
    }
    if (balance.GetTotalGem() < gems) {
        return false;
    }
    balance.DecreaseGem(gems);
    return true;
}

void PutNameBack(const std::string& key, const std::string& refused, const std::string& old) {
    PreferenceStore& store = preferences();
    if (store.GetString(key) != refused) {
        return;
    }
    if (old.empty()) {
        store.DeleteKey(key);
    } else {
        store.SetString(key, old);
    }
}

void GiveNameBack(const std::string& key, const std::string& refused, const std::string& old) {
    preferences().WriteTogether([&] {
        // The result can be dropped, since a negative count gives true.
        PayForName(-1);
        PutNameBack(key, refused, old);
    });
}

}  // namespace zalvoria
