/*
 * Chooses one store address by platform, and hiding, asking and opening all depend on it, so an
 * empty address stops each of them.
 */
#include "outreach/open_url_game_link.h"

#include <memory>

#include "outreach/parent_gate.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"

namespace zalvoria {

const std::string& OpenUrlGameLink::StoreLink() const {
    return platform == DevicePlatform::iphone ? urlAppStore : urlPlayStore;
}

void OpenUrlGameLink::Awake() {
    if (StoreLink().empty()) {
        gameObject().SetActive(false);
    }
}

void OpenUrlGameLink::OpenURL() {
    if (!StoreLink().empty()) {
        links().Open(StoreLink());
    }
}

void OpenUrlGameLink::AskToOpenURL() {
    // Tested before the gate shows, so no question is asked whose right answer opens nothing.
    if (!gate || StoreLink().empty()) {
        return;
    }
    AskForGrownUp(
        *gate, *this, [this] { OpenURL(); }, panelWrongAnswer);
}

}  // namespace zalvoria
