#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/services/device_platform.h"

namespace zalvoria {

class GameObject;

// The canvas scale and camera size for an iPhone with a notch. On Android it only says, once,
// in the debug log that the game runs on Android; on the desktop it does nothing; an iPhone
// build gives it its work.
class IphoneCanvasScaler final : public Behaviour {
public:
    Ref<GameObject> canvas;
    float normalScale = 1.0f;
    float iphoneXScale = 1.0f;
    bool adjustIphoneXCameraSize = false;
    Ref<GameObject> cameraMain;
    float iphoneXCameraSize = 0.0f;
    DevicePlatform platform = RunningPlatform();

    void Awake() override;
};

}  // namespace zalvoria
