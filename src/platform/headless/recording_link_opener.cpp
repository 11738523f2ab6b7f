/*
 * Filters links through IsWebLink, then records and logs those that pass; refused text leaves no
 * entry in either.
 */
#include "platform/headless/recording_link_opener.h"

#include "platform/services/debug_log.h"

namespace zalvoria {

bool RecordingLinkOpener::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        return false;
    }
    opened_.push_back(url);
    Log("open link: " + url);
    return true;
}

}  // namespace zalvoria
