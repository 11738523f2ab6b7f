/*
 * Keeps one process-wide pointer to the installed services and hands out references to their
 * parts. A ServicesScope fills the empty slots, makes its services current and remembers the
 * previous ones; its destructor puts those back, so nested scopes must end in reverse order. Most
 * accessors go through services(), which throws when nothing is installed, while HasServices() and
 * assets() can be called at any time.
 */
#include "platform/engine/services.h"

#include <chrono>
#include <stdexcept>

#include "platform/storage/install_id.h"

namespace zalvoria {
namespace {
Services* installed = nullptr;
}

const std::string& Services::InstallId() {
    // An empty string marks an id not made yet; later calls return the stored one without going
    // back to the folder or the store.
    if (installId_.empty()) {
        // A made-up folder that does not exist writes nothing, so the id stays in memory.
        const auto folder =
            folders.persistent.empty() ? std::filesystem::path("/nonexistent") : folders.persistent;
        // The namespace is spelled out because the bare name would find this member function
        // instead of the free one.
        installId_ = zalvoria::InstallId(folder, preferences.get());
    }
    return installId_;
}

namespace {
// Sources play through whatever output the innermost installed services hold at that moment.
AudioOut* InstalledServicesAudio() {
    // Looked up on every call, so the finder follows nested scopes without being set again; null
    // while nothing is installed.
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
    if (!services.speech) {
        services.speech = std::make_unique<NoSpeech>();
    }
    if (!services.backend) {
        services.backend = std::make_unique<OfflineBackend>();
    }
    if (!services.shareSheet) {
        services.shareSheet = std::make_unique<NoShareSheet>();
    }
    if (!services.links) {
        services.links = std::make_unique<NoLinkOpener>();
    }
    installed = &services;
    SetAudioOutFinder(&InstalledServicesAudio);
}

ServicesScope::~ServicesScope() {
    // The audio finder stays registered and from here on sees the restored pointer.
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
Speech& speech() {
    return *services().speech;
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
std::int64_t CalendarSeconds() {
    const Services& current = services();
    if (current.calendar) {
        return current.calendar();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
ShareSheet& shareSheet() {
    return *services().shareSheet;
}
LinkOpener& links() {
    return *services().links;
}

}  // namespace zalvoria
