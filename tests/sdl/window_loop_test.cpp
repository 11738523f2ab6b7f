#include "platform/sdl/window_loop.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/routine.h"
#include "platform/engine/engine.h"
#include "platform/sdl/window_size.h"
#include "platform/services/frame_wake.h"
#include "platform/temp_folder.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

// SDL's "dummy" video driver: windows that are drawn into memory, so the tests need no display
// and never pop up on one.
class WindowLoopTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

// Ends the run a few frames in, whatever happened, so a test cannot hang.
struct QuitAfterFrames : Behaviour {
    int left = 2;
    void Update() override {
        if (--left <= 0) {
            engine().Quit();
        }
    }
};

SDL_Event Click(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A finger at a share of the window's width and height.
SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 5;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

// The window opens at the size the player left it, 360 x 640, a third of the canvas: window
// point (x, y) is canvas (3x, 3y).
TEST_F(WindowLoopTest, MouseTouchAndKeysReachTheCanvasObjectsUnderThem) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> clicked;
    } const cases[] = {
        {"click in the middle",
         {Click(SDL_MOUSEBUTTONDOWN, 180, 320), Click(SDL_MOUSEBUTTONUP, 180, 320)},
         {"middle"}},
        {"click near the top left",
         {Click(SDL_MOUSEBUTTONDOWN, 70, 70), Click(SDL_MOUSEBUTTONUP, 70, 70)},
         {"corner"}},
        {"finger tap in the middle",
         {Finger(SDL_FINGERDOWN, 0.5f, 0.5f), Finger(SDL_FINGERUP, 0.5f, 0.5f)},
         {"middle"}},
        {"finger tap near the top left",
         {Finger(SDL_FINGERDOWN, 0.2f, 0.115f), Finger(SDL_FINGERUP, 0.2f, 0.115f)},
         {"corner"}},
        {"main-row digit", {KeyDown(SDLK_7)}, {"seven"}},
        {"number-pad digit", {KeyDown(SDLK_KP_7)}, {"seven"}},
        {"a key the game does not use", {KeyDown(SDLK_q)}, {}},
    };
    testing::TempFolder folder;
    ASSERT_TRUE(SaveWindowSize(folder.path / "window-size.txt", {360, 640}));
    WindowOptions options;
    options.settingsFolder = folder.path;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> clicked;
        {
            Engine engine;
            auto button = [&](const char* name, Vec2 at, const char* key) {
                GameObject& o = engine.world().Create(name);
                o.localPosition = at;
                o.size = {100, 100};
                o.raycastTarget = true;
                auto& b = o.AddComponent<Button>();
                b.keyText = key;
                b.AddListener([&clicked, name] { clicked.push_back(name); });
                o.AddComponent<SpriteRenderer>();
            };
            button("middle", {540, 960}, "");
            button("corner", {220, 220}, "");
            button("seven", {540, 1500}, "7");
            engine.world().Create("timer").AddComponent<QuitAfterFrames>();

            ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            for (SDL_Event e : c.events) {
                SDL_PushEvent(&e);
            }
            EXPECT_EQ(RunWindow(engine, options), 0);
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST_F(WindowLoopTest, ClosingTheWindowEndsTheRun) {
    Engine engine;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(RunWindow(engine), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// A still screen sleeps with no wake of its own: only a timer that is due, or a wake from
// another thread, runs its next frame (without them these runs would never end).
TEST_F(WindowLoopTest, AStillScreenWakesForItsTimerAndForAWakeFromAnotherThread) {
    struct WaitsThenQuits : Behaviour {
        void Start() override {
            StartCoroutine([]() -> Routine {
                co_await WaitForSeconds{0.01f};
                engine().Quit();
            }());
        }
    };
    struct WokenFromOutside : Behaviour {
        int frames = 0;
        std::thread* worker = nullptr;
        void Update() override {
            // The first frame draws and the second finds nothing changed: the loop then sleeps
            // until the worker's wake.
            if (++frames == 2) {
                *worker = std::thread([] { WakeFrameLoop(); });
            }
            if (frames == 3) {
                engine().Quit();
            }
        }
    };
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        Engine engine;
        engine.world().Create("timer").AddComponent<WaitsThenQuits>();
        EXPECT_EQ(RunWindow(engine), 0);
    }
    {
        Engine engine;
        std::thread worker;
        auto& woken = engine.world().Create("woken").AddComponent<WokenFromOutside>();
        woken.worker = &worker;
        EXPECT_EQ(RunWindow(engine), 0);
        worker.join();
        EXPECT_EQ(woken.frames, 3);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(WindowLoopTest, TheSizeThePlayerGivesTheWindowIsKeptForTheNextRun) {
    struct ResizesThenQuits : Behaviour {
        int frames = 0;
        void Update() override {
            ++frames;
            if (frames == 2) {
                // The test's one window, whatever number SDL gave it.
                SDL_Window* window = nullptr;
                for (Uint32 id = 1; !window && id < 1000; ++id) {
                    window = SDL_GetWindowFromID(id);
                }
                ASSERT_NE(window, nullptr);
                SDL_SetWindowSize(window, 300, 500);
            }
            if (frames == 4) {
                engine().Quit();
            }
        }
    };
    testing::TempFolder folder;
    WindowOptions options;
    options.settingsFolder = folder.path;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    {
        Engine engine;
        engine.world().Create("resizer").AddComponent<ResizesThenQuits>();
        EXPECT_EQ(RunWindow(engine, options), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    EXPECT_EQ(LoadWindowSize(folder.path / "window-size.txt"), (WindowSize{300, 500}));
}

}  // namespace
}  // namespace zalvoria
