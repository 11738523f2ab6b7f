#pragma once

#include <functional>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
class ParentGate;

// Opens a link only for a grown-up: OpenURL keeps the link and shows the parent gate; the gate's
// right answer opens it, a wrong one shows the wrong-answer panel over its backdrop and opens
// nothing. Either way the link is then forgotten, so nothing opens later by itself. Only web
// links (http, https) are ever opened.
class OpenUrlLink final : public Behaviour {
public:
    Ref<GameObject> panelParentGuardWrongAnswer;
    Ref<GameObject> panelParentGate;
    Ref<GameObject> backdropParentGate;
    std::string urlLink;
    Ref<ParentGate> gate;  // the gate's behaviour, on `panelParentGate`
    // Runs once the gate's right answer has opened the link (the review request counts itself
    // followed only then); optional.
    std::function<void()> onOpened;

    void OpenURL(const std::string& url);
    void CorrectAnswerParentGate();
    void WrongAnswerParentGate();
};

}  // namespace zalvoria
