/*
 * Holds a link while the parent gate asks its question, then opens or drops it by the answer. The
 * gate receives two callbacks that reach back through a weak reference, so a pending question does
 * not keep this object alive.
 */
#include "outreach/open_url_link.h"

#include <memory>
#include <utility>

#include "outreach/parent_gate.h"
#include "platform/core/game_object.h"
#include "platform/engine/services.h"

namespace zalvoria {

namespace {
void Show(const Ref<GameObject>& go, bool shown) {
    if (go) {
        go->SetActive(shown);
    }
}
}  // namespace

void OpenUrlLink::OpenURL(const std::string& url) {
    urlLink = url;
    if (!gate) {
        // No gate to ask: nothing is opened.
        Show(panelParentGate, true);
        return;
    }
    // The gate may answer after this screen has gone; then nothing happens.
    std::weak_ptr<Component> self = weak_from_this();
    // Builds a callback for either answer; it runs the step only if the object still exists and is
    // still attached.
    auto call = [self](void (OpenUrlLink::*step)()) {
        return [self, step] {
            if (auto held = self.lock(); held && held->attached()) {
                (static_cast<OpenUrlLink&>(*held).*step)();
            }
        };
    };
    gate->Ask(call(&OpenUrlLink::CorrectAnswerParentGate),
              call(&OpenUrlLink::WrongAnswerParentGate));
    Show(panelParentGate, true);
}

void OpenUrlLink::CorrectAnswerParentGate() {
    Show(panelParentGate, false);
    // Emptied before opening, so the link is already forgotten when `onOpened` runs or another
    // answer arrives.
    const std::string url = std::exchange(urlLink, std::string());
    // Evaluated left to right: a link that is not a web link never reaches Open, and `onOpened`
    // needs Open to report success.
    if (IsWebLink(url) && links().Open(url) && onOpened) {
        onOpened();
    }
}

void OpenUrlLink::WrongAnswerParentGate() {
    Show(panelParentGate, false);
    urlLink.clear();
    Show(backdropParentGate, true);
    Show(panelParentGuardWrongAnswer, true);
}

}  // namespace zalvoria
