#pragma once

namespace zalvoria {

// The kind of device the game was built for. Screens that differ by device (a store button,
// a notch's margin) read it.
enum class DevicePlatform { desktop, android, iphone };

constexpr DevicePlatform RunningPlatform() {
#if defined(__ANDROID__)
    return DevicePlatform::android;
#elif defined(__APPLE__) && defined(ZALVORIA_IPHONE)
    return DevicePlatform::iphone;
#else
    return DevicePlatform::desktop;
#endif
}

}  // namespace zalvoria
