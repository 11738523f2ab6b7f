/*
 * Each frame a single key lookup picks one of two pairs of lists, and the shared helper applies
 * that pair. No state is kept between frames.
 */
#include "shell/has_player_prefs.h"

#include "platform/core/game_object.h"
#include "platform/engine/services.h"

namespace zalvoria {

void ShowThenHide(const std::vector<Ref<GameObject>>& show,
                  const std::vector<Ref<GameObject>>& hide) {
    for (const auto& go : show) {
        if (go) {
            go->SetActive(true);
        }
    }
    for (const auto& go : hide) {
        if (go) {
            go->SetActive(false);
        }
    }
}

void HasPlayerPrefs::Update() {
    // Only the key's presence counts; its value is not read here.
    if (preferences().HasKey(playerprefName)) {
        ShowThenHide(havePlayerprefNameSetActiveTrue, havePlayerprefNameSetActiveFalse);
    } else {
        ShowThenHide(noPlayerprefNameSetActiveTrue, noPlayerprefNameSetActiveFalse);
    }
}

}  // namespace zalvoria
