#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/services/device_platform.h"

namespace zalvoria {

class GameObject;
class ParentGate;

// Opens the game's store page: the iPhone store's on an iPhone, else the Android store's. A
// build without a store page (the desktop's) leaves the link empty; then this behaviour's own
// object (the button) is hidden when it is created and opening does nothing.
class OpenUrlGameLink final : public Behaviour {
public:
    std::string urlPlayStore;
    std::string urlAppStore;
    DevicePlatform platform = RunningPlatform();
    // The grown-ups' gate the link passes, and what a wrong answer shows (optional).
    Ref<ParentGate> gate;
    Ref<GameObject> panelWrongAnswer;

    void Awake() override;
    void OpenURL();
    // A store button's call: asks the gate, and only its right answer calls OpenURL. Without a
    // gate nothing opens.
    void AskToOpenURL();
    const std::string& StoreLink() const;
};

}  // namespace zalvoria
