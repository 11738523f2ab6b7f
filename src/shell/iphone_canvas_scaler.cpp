/*
 * Checks the platform once on waking and logs a line when it is Android.
 */
#include "shell/iphone_canvas_scaler.h"

#include "platform/services/debug_log.h"

namespace zalvoria {

void IphoneCanvasScaler::Awake() {
    if (platform == DevicePlatform::android) {
        Log("Aplikasi ini sedang berjalan di Android");
    }
}

}  // namespace zalvoria
