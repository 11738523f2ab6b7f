#pragma once

#include <string>

#include "platform/services/link_opener.h"

namespace zalvoria {

// Opens web links in the desktop's browser (SDL_OpenURL, which hands the address to the
// desktop's opener as one argument, never through a shell). Anything but a web link is refused.
class SdlLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
};

}  // namespace zalvoria
