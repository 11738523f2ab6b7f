#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/services/device_platform.h"

namespace zalvoria {

// Opens the game's store page: the iPhone store's on an iPhone, else the Android store's. A
// build without a store page (the desktop's) leaves the link empty; then this behaviour's own
// object (the button) is hidden when it is created and opening does nothing.
class OpenUrlGameLink final : public Behaviour {
public:
    std::string urlPlayStore;
    std::string urlAppStore;
    DevicePlatform platform = RunningPlatform();

    void Awake() override;
    void OpenURL();
    const std::string& StoreLink() const;
};

}  // namespace zalvoria
