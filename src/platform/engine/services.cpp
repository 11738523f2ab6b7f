#include "platform/engine/services.h"

#include <stdexcept>

namespace zalvoria {
namespace {
Services* installed = nullptr;
}

namespace {
// Sources play through whatever output the innermost installed services hold at that moment.
AudioOut* InstalledServicesAudio() {
    return installed ? installed->audio.get() : nullptr;
}
}  // namespace

ServicesScope::ServicesScope(Services& services) : previous_(installed) {
    if (!services.preferences) {
        services.preferences = PreferenceStore::Open(":memory:");
    }
    if (!services.audio) {
        services.audio = std::make_unique<SilentAudioOut>();
    }
    if (!services.backend) {
        services.backend = std::make_unique<OfflineBackend>();
    }
    installed = &services;
    SetAudioOutFinder(&InstalledServicesAudio);
}

ServicesScope::~ServicesScope() {
    installed = previous_;
}

Services& services() {
    if (!installed) {
        throw std::logic_error("no services are installed");
    }
    return *installed;
}

bool HasServices() {
    return installed != nullptr;
}
PreferenceStore& preferences() {
    return *services().preferences;
}
AudioOut& audioOut() {
    return *services().audio;
}
const Assets& assets() {
    static const Assets none;
    return installed ? installed->assets : none;
}
BackendClient& backend() {
    return *services().backend;
}
Random& random() {
    return services().random;
}

}  // namespace zalvoria
