/*
 * Names share results and answers at once, before Show returns, where no sheet exists.
 */
#include "platform/services/share_sheet.h"

namespace zalvoria {

const char* ShareResultName(ShareResult result) {
    switch (result) {
        case ShareResult::shared:
            return "Shared";
        case ShareResult::notShared:
            return "NotShared";
        case ShareResult::unknown:
            break;
    }
    return "Unknown";
}

void NoShareSheet::Show(const ShareRequest&, Done done) {
    // Calling an empty std::function would throw, so a caller may pass none.
    if (done) {
        done({ShareResult::notShared, "", "Sharing is not available here."});
    }
}

}  // namespace zalvoria
