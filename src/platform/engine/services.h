#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_out.h"
#include "platform/audio/speech.h"
#include "platform/backend/backend_client.h"
#include "platform/services/assets.h"
#include "platform/services/data_folders.h"
#include "platform/services/link_opener.h"
#include "platform/services/random.h"
#include "platform/services/share_sheet.h"
#include "platform/storage/preference_store.h"

namespace zalvoria {

// What the game needs from outside the frame loop: the preference store, the sound output, the
// random generator and the data folders. main() (or a test) makes one and installs it with a
// ServicesScope; game code reaches it through the free functions below.
struct Services {
    std::unique_ptr<PreferenceStore> preferences;  // ":memory:" when none is given
    std::unique_ptr<AudioOut> audio;               // silent when none is given
    std::unique_ptr<Speech> speech;                // reads nothing when none is given
    std::unique_ptr<BackendClient> backend;        // offline when none is given
    std::unique_ptr<ShareSheet> shareSheet;        // shares nothing when none is given
    std::unique_ptr<LinkOpener> links;             // opens nothing when none is given
    // Writes a PNG of the screen as it is now drawn; false with a reason when it cannot. Unset:
    // there is no screen to take.
    std::function<bool(const std::filesystem::path&, std::string& error)> captureScreen;
    Random random;
    // The date as the device's clock has it, in seconds since 1970: only for what is stored or
    // sent with a date (when a set was last played), never for timing. Unset: the system clock.
    std::function<std::int64_t()> calendar;
    DataFolders folders;
    Assets assets;  // none given: every asset reads as missing

    // This install's id, kept in a file of the persistent folder outside the preference store
    // (see InstallId), made on the first call. Without a persistent folder (tests) it is made
    // once and lasts as long as these services.
    const std::string& InstallId();

private:
    std::string installId_;
};

// An output that plays nothing: every voice has already ended.
class SilentAudioOut final : public AudioOut {
public:
    Voice Play(const AudioClip&, float, bool) override { return 0; }
    void Stop(Voice) override {}
    void SetVolume(Voice, float) override {}
    bool IsPlaying(Voice) const override { return false; }
};

// Installs services for its lifetime; the missing pieces are filled with an in-memory store and
// a silent output. Scopes nest: the inner one wins until it ends.
class ServicesScope {
public:
    explicit ServicesScope(Services& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    Services* previous_;
};

// The installed services; throws std::logic_error when none are.
Services& services();
bool HasServices();
PreferenceStore& preferences();
AudioOut& audioOut();
// The voice that reads lines aloud.
Speech& speech();
// The leaderboard service client; its replies are delivered by the frame loop.
BackendClient& backend();
Random& random();
// Seconds since 1970 by the installed services' calendar (see Services::calendar).
std::int64_t CalendarSeconds();
ShareSheet& shareSheet();
LinkOpener& links();
// The installed services' assets; without services, a folder-less one (every asset missing).
const Assets& assets();

}  // namespace zalvoria
