/*
 * Picks one pair of lists by platform each frame; every value other than iphone takes the Android
 * pair.
 */
#include "shell/ui_set_active_android_iphone_filter.h"

#include "shell/has_player_prefs.h"

namespace zalvoria {

void UISetActiveAndroidIphoneFilter::Update() {
    if (platform == DevicePlatform::iphone) {
        ShowThenHide(goIOSSetTrue, goIOSSetFalse);
    } else {
        ShowThenHide(goAndroidSetTrue, goAndroidSetFalse);
    }
}

}  // namespace zalvoria
