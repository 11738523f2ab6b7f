// zalvoria in a browser: the page's program (see src/platform/web/). The page's script has
// mounted the data folder and read it back from IndexedDB before this runs.
//
// The leaderboard service is the page's own origin (the classroom server that serves the page
// serves the protocol too) unless the stored setting names another.
#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "leaderboard/server_address.h"
#include "leaderboard/service_settings.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_link_opener.h"
#include "platform/services/data_folders.h"
#include "platform/services/debug_log.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/file_write.h"
#include "platform/services/random.h"
#include "platform/storage/preference_store.h"
#include "platform/web/fetch_backend.h"
#include "platform/web/page_loop.h"
#include "platform/web/page_storage.h"
#include "platform/web/web_speech.h"
#include "scenes/game_scenes.h"
#include "shell/language_setting.h"

namespace {

using namespace zalvoria;

EM_JS(char*, PageOriginText, (), {
    const text = location.origin;
    const bytes = lengthBytesUTF8(text) + 1;
    const copy = _malloc(bytes);
    stringToUTF8(text, copy, bytes);
    return copy;
});

std::string PageOrigin() {
    char* origin = PageOriginText();
    std::string text = origin ? origin : "";
    std::free(origin);
    return text;
}

}  // namespace

int main() {
    // The log goes to the browser's console.
    debugLog().SetListener([](const std::string& line) { std::cerr << line << "\n"; });
    // Everything lives as long as the page: main returns to the browser, which then runs the
    // frames, and nothing is ever torn down.
    static Services services;
    services.assets = Assets("/assets");
    std::error_code ec;
    std::filesystem::create_directories("/tmp/zalvoria", ec);
    services.folders = DataFolders{kPageDataFolder, "/tmp/zalvoria"};
    for (const auto& part : ClearStaleParts(services.folders.persistent)) {
        Log("removed " + part.string() + ", left half written by an earlier visit");
    }
    services.preferences = PreferenceStore::Open(
        services.folders.persistent / "prefs.sqlite",
        [](std::string line) { std::cerr << "preferences: " << line << "\n"; });
    services.random.Seed(Random::FreshSeed());
    services.audio = OpenSdlAudio();
    services.shareSheet =
        std::make_unique<DesktopShareSheet>(services.folders.temporary, &SdlSetClipboardText);
    services.links = std::make_unique<SdlLinkOpener>();
    services.speech = std::make_unique<WebSpeech>();
    static ServicesScope scope(services);

    HttpBackendSettings leaderboard =
        ChooseLeaderboardService(std::nullopt, std::nullopt, preferences(),
                                 [](const std::string& line) { std::cerr << line << "\n"; });
    if (!preferences().HasKey(kServerSettingKey)) {
        leaderboard.baseUrl = PageOrigin();
    }
    GameOptions game;
    game.serverUrl = leaderboard.baseUrl;
    services.backend = std::make_unique<FetchBackend>(std::move(leaderboard));

    // The child's language, as chosen in the settings on an earlier visit.
    UseStoredLanguage();

    static Engine engine;
    static PhysicsWorld2D physics(engine);
    RegisterGameScenes(engine.scenes(), game);
    if (!engine.scenes().LoadNow(FirstSceneName())) {
        std::cerr << "no first scene\n";
        return 1;
    }
    RunPage(engine);
    return 0;
}
