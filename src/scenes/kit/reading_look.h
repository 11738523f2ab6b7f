#pragma once

namespace zalvoria::kit {

// How the screens read: the face of their letters and the size of their text, as the player
// chose them in the settings. Every screen takes them up when its canvas is made.

enum class TextSize { normal = 0, large = 1, larger = 2 };
inline constexpr int kTextSizeCount = 3;

// From a stored number; anything unknown is the normal size.
TextSize TextSizeFrom(int stored);
// How much larger the kit's labels, keys and panels write at a size: 1, 1.15, 1.3.
float TextScaleOf(TextSize size);
// The size's name as the settings show it: "Normal", "Large", "Larger".
const char* TextSizeName(TextSize size);

// The scale of the screen being built (1 until a canvas has read the settings).
float TextScale();
// Reads the stored face and size ("Letters", "Text Size") and makes them the ones the next
// labels are built with and every text is drawn in. Without installed services, the plain face
// at the normal size.
void TakeUpReadingSettings();

}  // namespace zalvoria::kit
