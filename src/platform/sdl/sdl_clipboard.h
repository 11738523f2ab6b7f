#pragma once

#include <string>

namespace zalvoria {

// Puts text on the desktop's clipboard; false when there is none (no window open yet).
bool SdlSetClipboardText(const std::string& text);

}  // namespace zalvoria
