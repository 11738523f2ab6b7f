#include "platform/sdl/window_loop.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/engine/engine.h"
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

SDL_Event KeyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    return e;
}

// The window starts 540 x 960, half the canvas: window point (x, y) is canvas (2x, 2y).
TEST_F(WindowLoopTest, MouseAndKeysReachTheCanvasObjectsUnderThem) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> clicked;
    } const cases[] = {
        {"click in the middle",
         {Click(SDL_MOUSEBUTTONDOWN, 270, 480), Click(SDL_MOUSEBUTTONUP, 270, 480)},
         {"middle"}},
        {"click near the top left",
         {Click(SDL_MOUSEBUTTONDOWN, 100, 100), Click(SDL_MOUSEBUTTONUP, 100, 100)},
         {"corner"}},
        {"main-row digit", {KeyDown(SDLK_7)}, {"seven"}},
        {"number-pad digit", {KeyDown(SDLK_KP_7)}, {"seven"}},
        {"a key the game does not use", {KeyDown(SDLK_q)}, {}},
    };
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
            EXPECT_EQ(RunWindow(engine, "test"), 0);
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
    EXPECT_EQ(RunWindow(engine, "test"), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace zalvoria
