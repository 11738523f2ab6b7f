#include "platform/backend/backend_client.h"

#include "platform/services/frame_wake.h"

namespace zalvoria {

// The failure arrives like any reply: in the next Deliver(), never inside the call.
void OfflineBackend::LoginWithCustomId(const std::string&, bool,
                                       std::function<void(const LoginResult&)>,
                                       ErrorHandler onError) {
    failedLogins_.push_back(std::move(onError));
    WakeFrameLoop();
}

void OfflineBackend::Deliver() {
    std::vector<ErrorHandler> due;
    due.swap(failedLogins_);
    BackendError error;
    error.kind = BackendError::Kind::network;
    error.report = "No leaderboard service is set up";
    for (auto& handler : due) {
        if (handler) {
            handler(error);
        }
    }
}

}  // namespace zalvoria
