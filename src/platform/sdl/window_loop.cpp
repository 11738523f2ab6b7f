#include "platform/sdl/window_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <set>

#include "platform/engine/engine.h"
#include "platform/sdl/canvas_renderer.h"
#include "platform/sdl/key_names.h"
#include "platform/services/debug_log.h"

namespace zalvoria {

namespace {

constexpr int kStartWidth = 540, kStartHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;
// How long an idle screen sleeps between looks at the game, and the longest step of game
// time one frame may take (a stall does not make everything jump).
constexpr int kIdleWaitMs = 250;
constexpr double kLongestStep = 0.1;

Color Darker(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, 1.0f};
}

// Turns SDL's events into the engine's input, in canvas units.
class EventPump {
public:
    EventPump(SDL_Window* window, SDL_Renderer* renderer, Input& input)
        : window_(window), renderer_(renderer), input_(input) {}

    void SetView(CanvasView view) { view_ = view; }
    bool quit = false;
    bool redraw = false;  // the window was resized or uncovered

    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_WINDOWEVENT:
                redraw = redraw || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                         e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         e.window.event == SDL_WINDOWEVENT_RESTORED;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
                    break;
                }
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input_.PointerDown(FromWindow(float(e.button.x), float(e.button.y)), 0);
                } else {
                    input_.PointerUp(FromWindow(float(e.button.x), float(e.button.y)), 0);
                }
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) {
                    input_.PointerMove(FromWindow(float(e.motion.x), float(e.motion.y)), 0);
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) {
                    break;
                }
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const float lines = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                                : e.wheel.preciseY;
                input_.Wheel(FromWindow(float(x), float(y)), lines);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                int w = 0, h = 0;
                SDL_GetWindowSize(window_, &w, &h);
                const Vec2 at = FromWindow(e.tfinger.x * float(w), e.tfinger.y * float(h));
                const int pointer = Finger(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) {
                    input_.PointerDown(at, pointer);
                } else if (e.type == SDL_FINGERMOTION) {
                    input_.PointerMove(at, pointer);
                } else {
                    input_.PointerUp(at, pointer);
                    fingers_.erase(e.tfinger.fingerId);
                }
                break;
            }
            case SDL_KEYDOWN: {
                const std::string name = EngineKeyName(e.key.keysym.sym);
                // Held keys repeat only for rubbing out.
                if (!name.empty() && (!e.key.repeat || name == "Backspace")) {
                    input_.Key(name);
                }
                break;
            }
            case SDL_TEXTINPUT:
                input_.Text(e.text.text);
                break;
            default:
                break;
        }
    }

private:
    // A window point (in window units, which differ from pixels on high-density screens).
    Vec2 FromWindow(float x, float y) const {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GetRendererOutputSize(renderer_, &pw, &ph);
        const float sx = w > 0 ? float(pw) / float(w) : 1.0f;
        const float sy = h > 0 ? float(ph) / float(h) : 1.0f;
        return view_.ToCanvas({x * sx, y * sy});
    }

    // Touches are pointers 1, 2, ... while they last; the mouse is pointer 0.
    int Finger(SDL_FingerID id) {
        if (auto it = fingers_.find(id); it != fingers_.end()) {
            return it->second;
        }
        int pointer = 1;
        while (std::any_of(fingers_.begin(), fingers_.end(),
                           [pointer](const auto& f) { return f.second == pointer; })) {
            ++pointer;
        }
        return fingers_[id] = pointer;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Input& input_;
    CanvasView view_;
    std::map<SDL_FingerID, int> fingers_;
};

void NoWindow(const char* what) {
    std::cerr << what << " (" << SDL_GetError() << "); run the game with --headless\n";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

int RunWindow(Engine& engine, const std::string& title) {
    // Touches are read as touches; SDL should not also report them as a mouse, nor the mouse
    // as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "cannot open a window (" << SDL_GetError()
                  << "); run the game with --headless\n";
        return 1;
    }
    std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window(
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kStartWidth,
                         kStartHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
        SDL_DestroyWindow);
    if (!window) {
        NoWindow("cannot open a window");
        return 1;
    }
    SDL_SetWindowMinimumSize(window.get(), kStartWidth / 2, kStartHeight / 2);
    SDL_Renderer* raw =
        SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!raw) {
        raw = SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE);
    }
    std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer(raw,
                                                                           SDL_DestroyRenderer);
    if (!renderer) {
        window.reset();
        NoWindow("cannot draw in the window");
        return 1;
    }

    {
        CanvasRenderer canvas(renderer.get());
        EventPump events(window.get(), renderer.get(), engine.input());
        DrawList latest, shown;
        bool drawn = false, changed = true;
        engine.SetPresenter([&latest](const DrawList& frame) { latest = frame; });
        std::set<std::string> reported;
        Uint64 last = SDL_GetPerformanceCounter();
        const double tick = 1.0 / double(SDL_GetPerformanceFrequency());
        auto fit = [&renderer] {
            int width = 0, height = 0;
            SDL_GetRendererOutputSize(renderer.get(), &width, &height);
            return FitCanvas(width, height);
        };

        while (!events.quit && !engine.quitRequested()) {
            events.SetView(fit());
            // Sleep until an event comes, or until the next frame is due while anything moves.
            const bool moving = engine.Busy() || changed;
            const double since = double(SDL_GetPerformanceCounter() - last) * tick;
            const int wait =
                moving ? std::max(0, int((kFrameSeconds - since) * 1000.0)) : kIdleWaitMs;
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, wait)) {
                events.Handle(e);
                while (SDL_PollEvent(&e)) {
                    events.Handle(e);
                }
            }
            if (events.quit) {
                break;
            }

            const Uint64 now = SDL_GetPerformanceCounter();
            const double elapsed = double(now - last) * tick;
            last = now;
            // After an idle sleep the first step is one frame long, so what starts now starts
            // from its beginning.
            engine.Tick(float(std::clamp(elapsed, 0.0, moving ? kLongestStep : kFrameSeconds)));

            changed = !drawn || events.redraw || !(latest == shown);
            if (!changed) {
                continue;
            }
            for (std::string& problem :
                 canvas.Draw(latest, engine.background, fit(), Darker(engine.background, 0.88f))) {
                if (reported.insert(problem).second) {
                    Log("cannot draw: " + problem);
                }
            }
            SDL_RenderPresent(renderer.get());
            shown = latest;
            drawn = true;
            events.redraw = false;
        }
        engine.SetPresenter(nullptr);
    }
    renderer.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 0;
}

}  // namespace zalvoria
