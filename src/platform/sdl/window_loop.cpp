/*
 * Creates the SDL window and drives the engine's frames in it until the player or the engine
 * quits. The renderer is picked before the window exists, because the window's flags depend on it,
 * and the window stays hidden until its first frame is drawn. Each round of the loop waits, lets
 * the engine catch up, handles the queued events, steps the engine and draws if the newest frame
 * differs from the one shown. Two atomics shared with the wake callback keep at most one wake
 * event queued, and the window's size is noted on resize but written when the loop goes idle or
 * ends.
 */
#include "platform/sdl/window_loop.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <memory>
#include <set>

#include "platform/engine/engine.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/renderer_probe.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/window_screen.h"
#include "platform/sdl/window_size.h"
#include "platform/services/debug_log.h"
#include "platform/services/frame_wake.h"

namespace zalvoria {

namespace {

// The smallest window the player may make, before the display's own limit.
constexpr WindowSize kSmallestWindow{kPreferredWindowSize.width / 2,
                                     kPreferredWindowSize.height / 2};

// Scales the colour only; the result is opaque whatever alpha came in.
Color Darker(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, 1.0f};
}

// WakeFrameLoop() in a window: an event of our own kind, one at a time in the queue.
std::atomic<Uint32> wakeEventType{0};
// True from the push of a wake event until the loop handles it.
std::atomic<bool> wakeQueued{false};

// The exchange lets only the first caller push; later calls return at once, since the event
// already queued will bring the frame they want.
void PushWake() {
    if (wakeQueued.exchange(true)) {
        return;
    }
    SDL_Event e{};
    e.type = wakeEventType.load();
    SDL_PushEvent(&e);
}

constexpr int kNoWindowStatus = 2;

// Expects video and events to be initialised, as it shuts both down. The message goes out first,
// while SDL's error text still tells of the failure.
int NoWindow(const std::string& what) {
    std::cerr << "error: " << what << " (" << SDL_GetError() << "); run the game with --headless\n";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return kNoWindowStatus;
}

// SDL falls back on drivers that draw into memory when there is no display; a window there is
// seen by nobody, unless SDL_VIDEODRIVER asked for it (the tests do).
bool SeenByNobody() {
    // Needs the video subsystem running; without it there is no current driver and the answer is
    // true. With the "dummy" driver the answer is false when SDL_VIDEODRIVER is exactly "dummy",
    // and true when it is unset or names something else.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return true;
    }
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") {
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || name != asked;
}

// Full screen on the window's display, or back to the window.
void SetFullscreen(SDL_Window* window, bool on) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

RendererKind PickRenderer(const WindowOptions& options) {
    const char* driver = SDL_GetCurrentVideoDriver();
    const GraphicsSigns signs = ReadGraphicsSigns(driver ? driver : "", std::getenv);
    // An empty path stands for no cache when there is no settings folder.
    const std::filesystem::path cache =
        options.settingsFolder.empty() ? "" : options.settingsFolder / "renderer.txt";
    std::function<std::optional<RendererKind>()> probe;
    if (!options.program.empty()) {
        probe = [&options] { return ProbeRendererInChild(options.program); };
    } else {
        // With no program to start, the probe answers gpu at once.
        probe = [] { return std::optional<RendererKind>(RendererKind::gpu); };
    }
    return ChooseRenderer(options.renderer, signs, cache, probe);
}

// The window's size, opened to fit the display and kept when the player changes it.
class SizeKeeper {
public:
    // An empty folder leaves both paths empty, which the methods below take as nothing to load or
    // save.
    explicit SizeKeeper(const std::filesystem::path& folder)
        : file_(folder.empty() ? "" : folder / "window-size.txt"),
          fullscreenFile_(folder.empty() ? "" : folder / "window-fullscreen.txt") {}

    std::optional<bool> RememberedFullscreen() const {
        return fullscreenFile_.empty() ? std::nullopt : LoadFullscreen(fullscreenFile_);
    }
    void KeepFullscreen(bool on) const {
        if (!fullscreenFile_.empty()) {
            SaveFullscreen(fullscreenFile_, on);
        }
    }

    WindowSize Opening(SDL_Rect& usable) const {
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
            usable = SDL_Rect{0, 0, kPreferredWindowSize.width, kPreferredWindowSize.height * 2};
        }
        std::optional<WindowSize> remembered;
        if (!file_.empty()) {
            remembered = LoadWindowSize(file_);
        }
        return OpeningWindowSize({usable.w, usable.h}, remembered);
    }

    void Changed(SDL_Window* window) {
        if (SDL_GetWindowFlags(window) &
            (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) {
            return;  // the player's own size is the one the window comes back to
        }
        // Only noted here, so dragging an edge does not write a file at every step. The size is in
        // window units, the same that SDL_CreateWindow takes, not in high-DPI pixels.
        WindowSize now;
        SDL_GetWindowSize(window, &now.width, &now.height);
        unsaved_ = now;
    }

    void Save() {
        if (unsaved_ && !file_.empty()) {
            SaveWindowSize(file_, *unsaved_);
        }
        // Cleared whether or not the write succeeded, so the next write waits for another change
        // of size.
        unsaved_.reset();
    }

private:
    std::filesystem::path file_, fullscreenFile_;
    std::optional<WindowSize> unsaved_;
};

int RunFrames(Engine& engine, SDL_Window* window, WindowScreen& screen, SizeKeeper& size) {
    EventPump events(window, screen.renderer(), engine.input());
    // Claims only the wake event. The flag is cleared before this round's engine step, so news
    // that comes later queues an event of its own and is not lost.
    events.ownEvent = [](const SDL_Event& e) {
        if (e.type != wakeEventType.load()) {
            return false;
        }
        wakeQueued.store(false);  // the frame that follows picks up the news
        return true;
    };
    DrawList latest, shown;
    // `changed` starts true so that the first round counts as moving and does not settle down to
    // sleep.
    bool drawn = false, changed = true;
    engine.SetPresenter([&latest](const DrawList& frame) { latest = frame; });
    // Problems already logged; one that recurs in every frame is written once per run.
    std::set<std::string> reported;
    const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();

    while (!events.quit && !engine.quitRequested()) {
        // Set before any event is handled, so pointer positions are read against the layout now on
        // the window.
        events.SetView(screen.View());
        const std::optional<double> due = engine.SecondsUntilDue();
        const bool moving = changed || (due && *due <= 0.0);
        // `look` is when to wake, `due` is the engine's own timer, and pacing needs them apart.
        // With a timer due in 5 s and a sound deadline in 2 s, the loop waits towards 2 s but
        // still reckons its steps with 5 s.
        std::optional<double> look = due;
        if (const std::optional<double> sound = LetQuietSoundSleep(kQuietSoundSeconds, !moving)) {
            look = look ? std::min(*look, *sound) : *sound;
        }
        const double since = double(SDL_GetPerformanceCounter() - last) * tick;
        const int wait = FramePacing::WaitMilliseconds(moving, look, since);
        if (wait < 0) {
            size.Save();  // about to sleep: a good moment to write
        }
        SDL_Event e;
        // A negative wait has no deadline and sleeps until an event comes; zero only polls.
        const bool got = wait < 0 ? SDL_WaitEvent(&e) == 1 : SDL_WaitEventTimeout(&e, wait) == 1;

        const Uint64 now = SDL_GetPerformanceCounter();
        const FramePacing::Steps steps = FramePacing::After(double(now - last) * tick, moving, due);
        last = now;
        // Time slept through is given to the engine before the events, so input meets an engine
        // whose clock has caught up.
        if (steps.catchUp > 0) {
            engine.Tick(float(steps.catchUp));
        }
        if (got) {
            events.Handle(e);
            // The whole queue is emptied, so a burst of events costs one frame.
            while (SDL_PollEvent(&e)) {
                events.Handle(e);
            }
        }
        if (events.quit) {
            break;
        }
        if (events.toggleFullscreen) {
            events.toggleFullscreen = false;
            // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one shared with
            // SDL_WINDOW_FULLSCREEN, so the whole mask is compared.
            const bool on = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) !=
                            SDL_WINDOW_FULLSCREEN_DESKTOP;
            SetFullscreen(window, on);
            size.KeepFullscreen(on);
            // Treated as a resize so that this same round lays out and redraws the window.
            events.resized = true;
        }
        if (events.resized) {
            size.Changed(window);
        }
        if (events.resized || events.texturesLost) {
            screen.Lost(events.texturesLost);
            events.SetView(screen.View());
            // Forces a full draw below even if the engine's frame is unchanged.
            drawn = false;
        }
        events.resized = events.texturesLost = false;
        engine.Tick(float(steps.step));

        changed = !drawn || !(latest == shown);
        if (changed) {
            for (std::string& problem :
                 screen.Show(latest, engine.background, Darker(engine.background, 0.88f))) {
                if (reported.insert(problem).second) {
                    Log("cannot draw: " + problem);
                }
            }
            if (!drawn) {
                SDL_ShowWindow(window);  // shown with its first frame already drawn
                screen.ShowAgain();
            }
            shown = latest;
            drawn = true;
        } else if (events.uncovered && !screen.ShowAgain()) {
            drawn = false;
            // The kept picture is gone, so the next round must count as moving and draw instead of
            // sleeping.
            changed = true;
        }
        events.uncovered = false;
        // Sounds too long to make in a frame (the music) start once the frame is on screen.
        StartWaitingSounds();
    }
    // The presenter refers to the local `latest`, so it must be removed before this function
    // returns.
    engine.SetPresenter(nullptr);
    size.Save();
    return 0;
}

}  // namespace

int RunWindow(Engine& engine, const WindowOptions& options) {
    // Touches are read as touches; SDL should not also report them as a mouse, nor the mouse
    // as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "error: cannot open a window (" << SDL_GetError()
                  << "); run the game with --headless\n";
        // Nothing was initialised, so NoWindow, which shuts the subsystems down, is not used here.
        return kNoWindowStatus;
    }
    if (SeenByNobody()) {
        // NoWindow prints SDL's error text, and no SDL call has failed here to set one.
        SDL_SetError("no display: DISPLAY and WAYLAND_DISPLAY lead nowhere");
        return NoWindow("cannot open a window");
    }
    // Registered once per process; a later RunWindow uses the same event type.
    if (wakeEventType.load() == 0) {
        wakeEventType.store(SDL_RegisterEvents(1));
    }
    const RendererKind kind = PickRenderer(options);
    SizeKeeper size(options.settingsFolder);
    SDL_Rect usable{};
    const WindowSize opening = size.Opening(usable);
    // Centred in the usable area: 540 wide in 1920 gives an offset of 690. The vertical offset
    // never goes below zero, which keeps the top edge inside the area.
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow(options.title.c_str(), usable.x + (usable.w - opening.width) / 2,
                         usable.y + std::max(0, (usable.h - opening.height) / 2), opening.width,
                         opening.height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                             WindowScreen::WindowFlags(kind)),
        SDL_DestroyWindow);
    if (!window) {
        return NoWindow("cannot open a window");
    }
    if (!options.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(options.icon.c_str())) {
            SDL_SetWindowIcon(window.get(), icon);
            SDL_FreeSurface(icon);
        } else {
            Log("warning: cannot read the window's icon " + options.icon.string() + ": " +
                IMG_GetError());
        }
    }
    // The whole screen, panels included, is what the opening height is compared with; the usable
    // area serves when the mode cannot be read.
    SDL_DisplayMode screen{};
    const WindowSize whole = SDL_GetDesktopDisplayMode(0, &screen) == 0
                                 ? WindowSize{screen.w, screen.h}
                                 : WindowSize{usable.w, usable.h};
    if (OpensFullscreen(options.fullscreen, size.RememberedFullscreen(), opening, whole)) {
        SetFullscreen(window.get(), true);
    }
    // The minimum never exceeds the opening size: a window opened at 200 by 355 gets that as its
    // minimum, not 270 by 480.
    SDL_SetWindowMinimumSize(window.get(), std::min(kSmallestWindow.width, opening.width),
                             std::min(kSmallestWindow.height, opening.height));
    int status = 0;
    {
        // Lives in its own block so that the renderer is gone before the window it draws on is
        // destroyed below.
        WindowScreen screen(window.get(), kind);
        if (!screen) {
            window.reset();
            return NoWindow("cannot draw in the window");
        }
        SetFrameLoopWaker(PushWake);
        status = RunFrames(engine, window.get(), screen, size);
        // Removed once the loop has ended, as no one is left to take the wake events.
        SetFrameLoopWaker(nullptr);
    }
    // Destroyed by hand here, because the pointer's own clean-up would run only after the video
    // subsystem had been shut down.
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return status;
}

std::optional<std::string> SdlDisplayProblem() {
    std::optional<std::string> problem;
    // A variable set to an empty string counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
        // Asking SDL would have its display drivers complain on the error stream first.
        problem = "cannot open a window (no display: DISPLAY and WAYLAND_DISPLAY are not set)";
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        problem = std::string("cannot open a window (") + SDL_GetError() + ")";
    } else {
        if (SeenByNobody()) {
            problem = "cannot open a window (no display: DISPLAY and WAYLAND_DISPLAY lead nowhere)";
        }
        // Undoes only this function's own start of video; SDL counts the starts, so a window
        // already open keeps its subsystem.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (problem) {
        *problem += "; run the game with --headless";
    }
    return problem;
}

// SDL allows this message box before video is initialised, so it can be called without RunWindow.
void SdlShowAlreadyRunning() {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Zalvoria",
                             "Zalvoria is open already. Use the window that is open, or close it "
                             "and start Zalvoria again.",
                             nullptr);
}

int RunWindow(Engine& engine, const std::string& title) {
    WindowOptions options;
    options.title = title;
    return RunWindow(engine, options);
}

}  // namespace zalvoria
