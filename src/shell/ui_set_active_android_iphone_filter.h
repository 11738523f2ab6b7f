#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/services/device_platform.h"

namespace zalvoria {

class GameObject;

// Shows and hides objects by the device, every frame: the Android lists on Android and on the
// desktop (which, like Android, has a back key and a quit), the iPhone lists on an iPhone. The
// show list goes first, the hide list second.
class UISetActiveAndroidIphoneFilter final : public Behaviour {
public:
    std::vector<Ref<GameObject>> goAndroidSetTrue;
    std::vector<Ref<GameObject>> goAndroidSetFalse;
    std::vector<Ref<GameObject>> goIOSSetTrue;
    std::vector<Ref<GameObject>> goIOSSetFalse;
    DevicePlatform platform = RunningPlatform();

    void Update() override;
};

}  // namespace zalvoria
