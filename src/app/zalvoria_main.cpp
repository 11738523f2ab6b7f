// zalvoria: the game. In a window by default; headless for tests and scripts.
//
//   zalvoria [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE] [--renderer gpu|software]
//   zalvoria --headless [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE] --script FILE|-
//   zalvoria --headless --autoplay-testing [--set FILE] [--scene NAME] [--data-dir DIR]
//   zalvoria --shot FILE --scene NAME|--set FILE [--after SECONDS] [--data-dir DIR] [--seed N]
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "leaderboard/server_address.h"
#include "leaderboard/service_settings.h"
#include "levels/practice_set_choice.h"
#include "platform/audio/espeak_speech.h"
#include "platform/backend/http_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/headless/recording_audio_out.h"
#include "platform/headless/recording_link_opener.h"
#include "platform/headless/recording_share_sheet.h"
#include "platform/headless/recording_speech.h"
#include "platform/headless/script_driver.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/sdl/png_shot.h"
#include "platform/sdl/renderer_probe.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_link_opener.h"
#include "platform/sdl/window_loop.h"
#include "platform/services/assets.h"
#include "platform/services/data_folders.h"
#include "platform/services/debug_log.h"
#include "platform/services/desktop_share_sheet.h"
#include "platform/services/file_write.h"
#include "platform/services/folder_lock.h"
#include "platform/services/language.h"
#include "platform/services/log_file.h"
#include "platform/services/number_text.h"
#include "platform/services/random.h"
#include "platform/services/release.h"
#include "practice/self_check_run.h"
#include "practice/sets/question_set_file.h"
#include "practice/sets/set_operation.h"
#include "scenes/folder_problem_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/practice_scene.h"
#include "shell/language_setting.h"

namespace {

using namespace zalvoria;

struct Options {
    bool headless = false;
    bool verbose = false;
    std::optional<bool> fullscreen;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assets;
    std::optional<std::uint64_t> seed;
    std::string scene;
    std::optional<std::string> script;
    std::optional<std::filesystem::path> shot;
    double after = 0.0;
    std::optional<std::string> titleId;
    std::optional<RendererKind> renderer;
    std::optional<std::string> language;
    GameOptions game;
};

const char* const kUsage =
    "usage: zalvoria [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE]\n"
    "                [--renderer gpu|software] [--fullscreen|--windowed] [--verbose]\n"
    "       zalvoria --headless [--data-dir DIR] [--seed N] [--scene NAME] [--set FILE] "
    "--script FILE|-\n"
    "       zalvoria --shot FILE [--scene NAME] [--set FILE] [--after SECONDS] [--data-dir DIR] "
    "[--seed N]\n"
    "       zalvoria --headless --autoplay-testing [--set FILE] [--scene NAME] [--data-dir DIR]\n"
    "       zalvoria --help | --version\n"
    "leaderboard: --server http://HOST:PORT (or ZALVORIA_SERVER, or the stored setting), default "
    "http://127.0.0.1:8787; --title ID, default ZALV1\n"
    "practice: --one-line draws questions on one line; --autoplay-testing answers every\n"
    "question by itself: in the window it stops at the first wrong line; headless it checks\n"
    "the whole set once, prints each wrong or unplayable line and a summary, and exits 0\n"
    "when every line is right, 1 otherwise (in a throw-away data folder unless --data-dir)\n"
    "--set FILE: a question set file; without --scene the practice of its operation opens\n"
    "language: --language en|es|fr|pt-BR|de|ru|id|ar|zh-Hans for this run, else the one\n"
    "chosen in the settings (English at first)\n"
    "assets: --assets DIR, else assets/ beside the program, else ../share/zalvoria/assets\n"
    "a window writes its log to $XDG_STATE_HOME/zalvoria/zalvoria.log (DIR/state with\n"
    "--data-dir) and shows only errors and warnings; --verbose shows every line there too\n"
    "A bad command line ends with status 2.\n";

// Reads the command line; prints what is wrong and returns nullopt on a bad one.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                std::cerr << "error: " << flag << " needs a value\n";
                return std::nullopt;
            }
            return args[++i];
        };
        if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--verbose") {
            options.verbose = true;
        } else if (flag == "--fullscreen" || flag == "--windowed") {
            options.fullscreen = flag == "--fullscreen";
        } else if (flag == "--one-line") {
            options.game.oneLine = true;
        } else if (flag == "--autoplay-testing") {
            options.game.autoplayTesting = true;
        } else if (flag == "--data-dir" || flag == "--assets" || flag == "--scene" ||
                   flag == "--script" || flag == "--shot" || flag == "--set" || flag == "--seed" ||
                   flag == "--after") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (flag == "--data-dir") {
                options.dataDir = *v;
            }
            if (flag == "--assets") {
                options.assets = *v;
            }
            if (flag == "--scene") {
                options.scene = *v;
            }
            if (flag == "--script") {
                options.script = *v;
            }
            if (flag == "--shot") {
                options.shot = *v;
            }
            if (flag == "--set") {
                options.game.setFile = *v;
            }
            if (flag == "--seed") {
                auto n = ParseDouble(*v);
                if (!n || *n < 0 || *n != std::floor(*n) || *n > 9.007199254740992e15) {
                    std::cerr << "error: --seed needs a whole number, not \"" << *v << "\"\n";
                    return std::nullopt;
                }
                options.seed = static_cast<std::uint64_t>(*n);
            }
            if (flag == "--after") {
                auto n = ParseDouble(*v);
                if (!n || *n < 0 || *n > 3600) {
                    std::cerr << "error: --after needs seconds between 0 and 3600, not \"" << *v
                              << "\"\n";
                    return std::nullopt;
                }
                options.after = *n;
            }
        } else if (flag == "--renderer") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            options.renderer = ParseRendererKind(*v);
            if (!options.renderer) {
                std::cerr << "error: --renderer needs gpu or software, not \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else if (flag == "--server") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            auto url = ParseServerBaseUrl(*v);
            if (!url) {
                std::cerr << "error: --server needs http://HOST:PORT, not \"" << *v << "\"\n";
                return std::nullopt;
            }
            options.game.serverUrl = *url;
        } else if (flag == "--language") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            if (!FindLanguage(*v)) {
                std::cerr << "error: --language needs one of";
                for (const LanguageInfo& known : KnownLanguages()) {
                    std::cerr << " " << known.code;
                }
                std::cerr << ", not \"" << *v << "\"\n";
                return std::nullopt;
            }
            options.language = *v;
        } else if (flag == "--title") {
            auto v = value();
            if (!v) {
                return std::nullopt;
            }
            options.titleId = ParseTitleId(*v);
            if (!options.titleId) {
                std::cerr << "error: --title needs letters, digits, - or _, not \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else if (flag == "--help" || flag == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (flag == "--version") {
            std::cout << "zalvoria " << kVersion << "\n";
            std::exit(0);
        } else {
            std::cerr << "error: unknown flag " << flag << "\n" << kUsage;
            return std::nullopt;
        }
    }
    if (options.game.serverUrl.empty()) {
        const char* fromEnvironment = std::getenv("ZALVORIA_SERVER");
        auto url = fromEnvironment ? ParseServerBaseUrl(fromEnvironment) : std::nullopt;
        if (fromEnvironment && !url) {
            std::cerr << "warning: ZALVORIA_SERVER is no http://HOST:PORT; passed over\n";
        }
        if (url) {
            options.game.serverUrl = *url;
        }
    }
    const bool selfCheck = options.headless && options.game.autoplayTesting;
    if (options.headless && !options.script && !selfCheck) {
        std::cerr << "error: --headless needs --script FILE (or - for standard input)\n";
        return std::nullopt;
    }
    if (selfCheck && options.script) {
        std::cerr << "error: --headless --autoplay-testing checks the set by itself and takes no "
                     "--script\n";
        return std::nullopt;
    }
    options.game.selfCheckWalksOnce = selfCheck;
    if (options.shot && options.scene.empty() && !options.game.setFile) {
        std::cerr << "error: --shot needs --scene NAME (or --set FILE)\n";
        return std::nullopt;
    }
    return options;
}

// A stored preference as the driver prints it, whatever type it was stored as.
std::optional<std::string> PreferenceText(PreferenceStore& store, const std::string& key) {
    // Asked first, since a missing key would otherwise end as whatever GetString gives for it
    // instead of nullopt.
    if (!store.HasKey(key)) {
        return std::nullopt;
    }
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // The type is probed, not asked for. With two different fallbacks a stored number gives the
    // same answer twice, while a value of another type is expected to give each fallback back. A
    // stored 7 reads 7 and 7; a stored text reads lo and hi, and the float probe then repeats the
    // test with 1 and 2.
    if (store.GetInt(key, lo) == store.GetInt(key, hi)) {
        return FormatInt(store.GetInt(key));
    }
    if (store.GetFloat(key, 1.0f) == store.GetFloat(key, 2.0f)) {
        return FormatGeneral(store.GetFloat(key));
    }
    return store.GetString(key);
}

// Reads the set given with --set and settles the scene: without --scene the practice of the
// set's operation, and a practice of another operation refuses the set. The scene reads the
// file again when it is loaded; this look decides what a run without a window does. Returns
// why the set cannot be played, or nullopt.
std::optional<std::string> SettleSetAndScene(Options& options) {
    if (!options.game.setFile) {
        return std::nullopt;
    }
    const std::filesystem::path& file = *options.game.setFile;
    std::string reason;
    const auto text = ReadQuestionSetFile(file, reason);
    if (!text) {
        return SetFileError(file.string(), reason);
    }
    const std::vector<Operators> operations = OperationsInSet(*text);
    // A set with several operations names no single practice, so the scene then stays empty and
    // the first scene is what the checks below look at.
    if (options.scene.empty() && operations.size() == 1) {
        options.scene = PracticeSceneName(operations.front());
    }
    const auto practice =
        PracticeSceneOperation(options.scene.empty() ? FirstSceneName() : options.scene);
    // Not a practice scene, so there is no operation to hold the set against.
    if (!practice) {
        return std::nullopt;
    }
    auto problem = SetOperationProblem(*text, *practice, file.string());
    if (problem && operations.size() == 1) {
        *problem += " (its scene is " + PracticeSceneName(operations.front()) + ")";
    }
    return problem;
}

// A folder of its own under the system's temporary folder, removed when the run ends: the
// checking tool keeps its store there, so a check never touches a child's progress.
class ThrowAwayFolder {
public:
    ThrowAwayFolder() {
        std::error_code ec;
        // mkdtemp wants a writable text ending in six X and replaces them in place, so pattern
        // holds the real name afterwards. path is filled only on success, which keeps the
        // destructor from removing a folder this object did not make.
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "zalvoria-check-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data()) != nullptr) {
            path = pattern;
        }
    }
    ~ThrowAwayFolder() {
        // With an error code a failed removal is passed over and the folder stays; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        if (!path.empty()) {
            std::filesystem::remove_all(path, ignored);
        }
    }
    // A copy would remove the same folder while the first owner still uses it.
    ThrowAwayFolder(const ThrowAwayFolder&) = delete;
    ThrowAwayFolder& operator=(const ThrowAwayFolder&) = delete;

    std::filesystem::path path;  // empty when none could be made
};

bool LoadScene(Engine& engine, const std::string& name) {
    // Prints the reason itself, so a caller has only to return its status.
    if (engine.scenes().LoadNow(name)) {
        return true;
    }
    std::cerr << "error: no scene named \"" << name << "\"\n";
    return false;
}

// A window that says why the data folder cannot be used, until it is closed; the game ends
// with status 2, as a run without a window does.
int ShowFolderProblem(Services& services, const std::string& reason, const Options& options) {
    std::cerr << "error: the game cannot use its data folder: " << reason << "\n";
    services.folders = {};
    ServicesScope scope(services);
    Engine engine;
    GameOptions game = options.game;
    game.folderProblem = reason;
    RegisterGameScenes(engine.scenes(), game);
    engine.scenes().LoadNow(kFolderProblemSceneName);
    WindowOptions windowOptions;
    windowOptions.renderer = options.renderer;
    windowOptions.program = "/proc/self/exe";
    RunWindow(engine, windowOptions);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The window's one question to OpenGL, asked in a child process of its own.
    if (argc == 2 && std::string(argv[1]) == kRendererProbeFlag) {
        return RunRendererProbe();
    }
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed) {
        return 2;
    }
    Options& options = *parsed;
    const bool window = !options.headless && !options.shot;
    const bool selfCheck = options.game.selfCheckWalksOnce;

    if (window) {
        // Before anything else opens (the sound card among them): no display, no game.
        if (const auto problem = SdlDisplayProblem()) {
            std::cerr << "error: " << *problem << "\n";
            return 2;
        }
    }
    // A window shows a set it cannot play on screen; a run without one ends here.
    if (const auto problem = SettleSetAndScene(options); problem && !window) {
        std::cerr << "error: " << *problem << "\n";
        return 2;
    }
    if (options.script && *options.script != "-") {
        std::error_code ec;
        if (std::filesystem::is_directory(*options.script, ec)) {
            std::cerr << "error: the script " << *options.script << " is a folder\n";
            return 2;
        }
    }
    std::optional<ThrowAwayFolder> throwAway;
    if (selfCheck && !options.dataDir) {
        throwAway.emplace();
        if (throwAway->path.empty()) {
            std::cerr << "error: cannot make a throw-away folder for the check\n";
            return 2;
        }
        options.dataDir = throwAway->path;
    }

    Services services;
    try {
        services.assets = Assets(FindAssetFolder(options.assets, ExecutablePath(argv[0])));
    } catch (const MissingAsset& missing) {
        std::cerr << "error: " << missing.what() << "\n";
        return 2;
    }
    std::optional<std::string> folderProblem;
    services.folders = SettleDataFolders(options.dataDir, folderProblem);
    if (folderProblem) {
        // Nothing is read from or written to a folder the game cannot use; a window says why.
        if (!window) {
            std::cerr << "error: the game cannot use its data folder: " << *folderProblem
                      << "; start it with --data-dir and a folder it can use\n";
            return 2;
        }
        return ShowFolderProblem(services, *folderProblem, options);
    }
    // One copy of the game on a data folder: a second would write over the first one's saves.
    std::optional<FolderLock> folderLock;
    {
        std::string why;
        const FolderLock::Outcome taken =
            FolderLock::Take(services.folders.persistent, folderLock, why);
        if (taken == FolderLock::Outcome::heldElsewhere) {
            std::cerr << "error: " << why << "\n";
            if (window) {
                SdlShowAlreadyRunning();
            }
            return 2;
        }
        if (taken == FolderLock::Outcome::failed) {
            std::cerr << "warning: " << why << "\n";
        }
    }
    // Said once the engine's log is there (it starts empty).
    std::vector<std::string> startNotes = MoveEarlierSettings(services.folders);
    // What an earlier run was stopped in the middle of writing will never be finished.
    for (const auto& folder : {services.folders.persistent, services.folders.temporary}) {
        for (const auto& part : ClearStaleParts(folder)) {
            startNotes.push_back("removed " + part.string() +
                                 ", left half written by an earlier run");
        }
    }
    // A throw-away store need not outlive the run, so it lives in memory: no disk syncs.
    services.preferences = PreferenceStore::Open(
        throwAway ? std::filesystem::path(":memory:")
                  : services.folders.persistent / "prefs.sqlite",
        [](std::string line) { std::cerr << "warning: preferences: " << line << "\n"; });
    services.random.Seed(options.seed ? *options.seed : Random::FreshSeed());
    if (window) {
        // A window has no driver printing the debug log: it goes to the run's log file, and the
        // terminal shows only errors and warnings (everything with --verbose).
        // The listener owns the file, so a line logged as the program ends still finds it.
        std::string logError;
        std::shared_ptr<LogFile> logFile = LogFile::Open(services.folders.state, logError);
        if (!logFile) {
            std::cerr << "warning: " << logError << "\n";
        }
        for (const std::string& line : debugLog().lines()) {
            if (logFile) {
                logFile->Write(line);
            }
        }
        debugLog().SetListener(
            [file = std::move(logFile), verbose = options.verbose](const std::string& line) {
                if (file) {
                    file->Write(line);
                }
                if (verbose || IsTerminalLine(line)) {
                    std::cerr << line << "\n";
                }
            });
        services.audio = OpenSdlAudio();
        services.shareSheet =
            std::make_unique<DesktopShareSheet>(PicturesFolder(), &SdlSetClipboardText);
        services.links = std::make_unique<SdlLinkOpener>();
        std::string why;
        if (auto voice = EspeakSpeech::Open(&why)) {
            services.speech = std::move(voice);
        } else {
            startNotes.push_back("nothing is read aloud: " + why);
        }
    } else {
        services.audio = std::make_unique<RecordingAudioOut>();
        services.shareSheet = std::make_unique<RecordingShareSheet>();
        services.links = std::make_unique<RecordingLinkOpener>();
        services.speech = std::make_unique<RecordingSpeech>();
    }
    ServicesScope scope(services);
    // The leaderboard service: the command line, else the stored setting, else the local server.
    HttpBackendSettings leaderboard = ChooseLeaderboardService(
        options.game.serverUrl.empty() ? std::nullopt
                                       : std::optional<std::string>(options.game.serverUrl),
        options.titleId, preferences(),
        [](const std::string& line) { std::cerr << "warning: " << line << "\n"; });
    const auto replyWait = leaderboard.totalTimeout + std::chrono::seconds(1);
    options.game.serverUrl = leaderboard.baseUrl;
    services.backend = std::make_unique<HttpBackend>(std::move(leaderboard));

    // The child's language: --language for this run, else the one chosen in the settings.
    if (options.language) {
        std::string error;
        if (!UseLanguageCode(*options.language, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
    } else {
        UseStoredLanguage();
    }

    Engine engine;
    for (auto& note : startNotes) {
        Log(std::move(note));
    }
    if (!window) {
        engine.awaitBackendReplies =
            std::chrono::duration_cast<std::chrono::milliseconds>(replyWait);
    }
    // The picture a share takes: the frame as drawn, by the same renderer as a --shot.
    services.captureScreen = [&engine](const std::filesystem::path& file, std::string& error) {
        return WritePngShot(engine.CurrentFrame(), engine.background, file, error);
    };
    PhysicsWorld2D physics(engine);
    RegisterGameScenes(engine.scenes(), options.game);

    if (options.shot) {
        if (!LoadScene(engine, options.scene.empty() ? FirstSceneName() : options.scene)) {
            return 2;
        }
        engine.Advance(static_cast<int>(std::lround(options.after * 60.0)));
        std::string error;
        if (!WritePngShot(engine.CurrentFrame(), engine.background, *options.shot, error)) {
            std::cerr << "error: " << error << "\n";
            return 2;
        }
        return 0;
    }

    if (selfCheck) {
        const std::string scene = options.scene.empty() ? FirstSceneName() : options.scene;
        const auto practice = PracticeSceneOperation(scene);
        if (!practice) {
            std::cerr << "error: --autoplay-testing checks a practice scene, not \"" << scene
                      << "\"\n";
            return 2;
        }
        if (!LoadScene(engine, scene)) {
            return 2;
        }
        const std::string setName = options.game.setFile
                                        ? options.game.setFile->string()
                                        : DefaultPracticeSet(OperationFolder(*practice));
        return RunSelfCheck(engine, setName, std::cout, std::cerr);
    }

    if (options.headless) {
        // A script starts where the window would: on the named scene, else the first one.
        if (!LoadScene(engine, options.scene.empty() ? FirstSceneName() : options.scene)) {
            return 2;
        }
        DriverHooks hooks;
        hooks.shot = [&engine](const std::filesystem::path& file, std::string& error) {
            return WritePngShot(engine.CurrentFrame(), engine.background, file, error);
        };
        hooks.pref = [](const std::string& key) { return PreferenceText(preferences(), key); };
        ScriptDriver driver(engine, hooks, std::cout, std::cerr);
        if (*options.script == "-") {
            return driver.Run(std::cin);
        }
        std::ifstream script(*options.script);
        if (!script) {
            std::cerr << "error: cannot read the script " << *options.script << "\n";
            return 2;
        }
        const int status = driver.Run(script);
        if (script.bad()) {
            std::cerr << "error: cannot read the script " << *options.script << "\n";
            return 2;
        }
        return status;
    }

    const std::string first = options.scene.empty() ? FirstSceneName() : options.scene;
    if (!first.empty() && !LoadScene(engine, first)) {
        return 2;
    }
    WindowOptions windowOptions;
    windowOptions.renderer = options.renderer;
    windowOptions.settingsFolder = services.folders.config;
    windowOptions.program = "/proc/self/exe";
    windowOptions.fullscreen = options.fullscreen;
    // The icon the menus show: in a build's assets, beside the assets in the source tree, or
    // where an install put it.
    for (const char* icon : {"icon.svg", "../data/icons/io.github.zalvoria.Zalvoria.svg",
                             "../../icons/hicolor/scalable/apps/io.github.zalvoria.Zalvoria.svg"}) {
        std::error_code ec;
        const std::filesystem::path file = services.assets.folder() / icon;
        if (std::filesystem::is_regular_file(file, ec)) {
            windowOptions.icon = file;
            break;
        }
    }
    return RunWindow(engine, windowOptions);
}
