#pragma once

#include <string>
#include <vector>

#include "platform/services/link_opener.h"

namespace zalvoria {

// The headless link opener: opens nothing, keeps every web link it was asked to open and writes
// "open link: <url>" to the debug log; any other text is refused, as a real opener would.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool Open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

}  // namespace zalvoria
