#pragma once

#include <vector>

#include "platform/services/share_sheet.h"

namespace zalvoria {

// The headless share sheet: keeps every request, writes "share sheet: <what>" to the debug log
// and answers at once with `answer`.
class RecordingShareSheet final : public ShareSheet {
public:
    ShareOutcome answer{ShareResult::shared, "recorder", "Shared."};

    void Show(const ShareRequest& request, Done done) override;
    const std::vector<ShareRequest>& requests() const { return requests_; }

private:
    std::vector<ShareRequest> requests_;
};

}  // namespace zalvoria
