/*
 * Stores the request and logs it before running the callback inside Show, so the callback already
 * finds the request in requests().
 */
#include "platform/headless/recording_share_sheet.h"

#include "platform/services/debug_log.h"

namespace zalvoria {

void RecordingShareSheet::Show(const ShareRequest& request, Done done) {
    requests_.push_back(request);
    // A request with a file is logged by file name alone.
    Log("share sheet: " + (request.file.empty() ? "text \"" + request.text + request.link + "\""
                                                : "file " + request.file.filename().string()));
    if (done) {
        done(answer);
    }
}

}  // namespace zalvoria
