#include "platform/web/page_loop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <exception>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "platform/sdl/event_pump.h"
#include "platform/sdl/frame_pacing.h"
#include "platform/sdl/sdl_audio_out.h"
#include "platform/sdl/window_screen.h"
#include "platform/services/debug_log.h"
#include "platform/services/frame_wake.h"
#include "platform/web/page_face.h"
#include "platform/web/page_storage.h"
#include "platform/web/page_typing.h"
#include "platform/web/test_hook.h"

namespace zalvoria {

namespace {

// The browser's back asks for one Escape; the page's script calls this (see page/pre.js).
bool backAsked = false;
bool woken = false;

extern "C" EMSCRIPTEN_KEEPALIVE void zalvoria_page_back() {
    backAsked = true;
}

void Wake() {
    woken = true;
}

// The viewport in CSS pixels, as the page is laid out now (the canvas's own size is the one
// last given to it, so it cannot tell of a turn or a resize).
SDL_Point Viewport() {
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    return {std::max(1, w), std::max(1, h)};
}

Color Darker(Color c, float by) {
    return {c.r * by, c.g * by, c.b * by, 1.0f};
}

struct Page {
    Engine& engine;
    SDL_Window* window;
    std::unique_ptr<WindowScreen> screen;
    std::unique_ptr<EventPump> events;
    DrawList latest, shown;
    bool drawn = false;
    bool changed = true;
    bool holding = false;  // a frame waits for its write-back before it shows
    bool stayed = false;
    double last = 0;
    std::set<std::string> reported;

    // Fits the canvas's backing store to its CSS size at the device's pixel ratio. A page
    // without WebGL draws in software on the window's own pixels, which SDL keeps at the
    // window's size: there the canvas takes them one to one (softer on a sharp screen), so
    // that the picture fills it and a touch lands on what it shows.
    void Fit() {
        const SDL_Point css = Viewport();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != css.x || h != css.y) {
            SDL_SetWindowSize(window, css.x, css.y);
        }
        const double ratio =
            screen->kind() == RendererKind::software ? 1.0 : emscripten_get_device_pixel_ratio();
        const int pw = std::max(1, int(css.x * ratio + 0.5));
        const int ph = std::max(1, int(css.y * ratio + 0.5));
        int cw = 0, ch = 0;
        emscripten_get_canvas_element_size("#canvas", &cw, &ch);
        if (cw != pw || ch != ph) {
            emscripten_set_canvas_element_size("#canvas", pw, ph);
            emscripten_set_element_css_size("#canvas", css.x, css.y);
            events->resized = true;
        }
    }

    void Show() {
        for (std::string& problem :
             screen->Show(latest, engine.background, Darker(engine.background, 0.88f))) {
            if (reported.insert(problem).second) {
                Log("cannot draw: " + problem);
            }
        }
        shown = latest;
        drawn = true;
        TestHookFrameShown(screen->View());
        PageTypingAfterFrame(screen->View());
        StartWaitingSounds();
    }

    void Frame() {
        const double now = emscripten_get_now() / 1000.0;
        if (holding) {
            if (WritingBack()) {
                last = now;  // the wait is no game time
                return;
            }
            holding = false;
            Show();
            changed = true;
        }
        events->SetView(screen->View());
        SDL_Event e;
        bool got = false;
        while (SDL_PollEvent(&e)) {
            events->Handle(e);
            got = true;
        }
        Fit();
        if (backAsked) {
            backAsked = false;
            engine.input().Key("Escape");
            got = true;
        }
        AskForFaceWhenNeeded();
        if (FaceArrived()) {
            // The fonts open again with the Chinese face among them.
            events->texturesLost = true;
            got = true;
        }
        if (events->resized || events->texturesLost) {
            screen->Lost(events->texturesLost);
            events->SetView(screen->View());
            drawn = false;
        }
        events->resized = events->texturesLost = events->uncovered = false;
        events->quit = false;  // a page is closed by its browser, never by the game

        const std::optional<double> due = engine.SecondsUntilDue();
        const bool moving = changed || !drawn || (due && *due <= now - last) || got || woken ||
                            (HasServices() && backend().Pending());
        if (!moving) {
            return;  // a still screen costs one look a frame
        }
        woken = false;
        const double started = emscripten_get_now();
        const double elapsed = std::min(now - last, FramePacing::kLongestStep);
        last = now;
        try {
            engine.Tick(float(std::max(elapsed, 0.0)));
        } catch (const std::exception& e) {
            // What escapes a frame is reported once and the page goes on with the next one.
            if (reported.insert(e.what()).second) {
                Log(std::string("a frame stopped: ") + e.what());
            }
        } catch (...) {
            if (reported.insert("?").second) {
                Log("a frame stopped");
            }
        }
        if (engine.quitRequested() && !stayed) {
            stayed = true;  // back at home: a tab is closed by its browser, not by the game
            Log("the page stays open");
        }
        changed = !drawn || !(latest == shown);
        if (DataChanged()) {
            // Nothing this frame shows may claim more than IndexedDB holds.
            StartWriteBack();
            holding = true;
            return;
        }
        if (changed) {
            Show();
        }
        TestHookFrameTime(emscripten_get_now() - started);
    }
};

void RunFrame(void* page) {
    static_cast<Page*>(page)->Frame();
}

}  // namespace

void RunPage(Engine& engine) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Keys the game does not use (Tab, the browser's own shortcuts) stay the browser's.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "cannot draw in the page (" << SDL_GetError() << ")\n";
        return;
    }
    const SDL_Point css = Viewport();
    RendererKind kind = RendererKind::gpu;
    SDL_Window* window = SDL_CreateWindow(
        "Zalvoria", 0, 0, css.x, css.y, SDL_WINDOW_ALLOW_HIGHDPI | WindowScreen::WindowFlags(kind));
    if (!window) {
        std::cerr << "cannot draw in the page (" << SDL_GetError() << ")\n";
        return;
    }
    static Page page{engine, window, nullptr, nullptr};
    page.screen = std::make_unique<WindowScreen>(window, kind);
    if (!*page.screen) {
        std::cerr << "cannot draw in the page\n";
        return;
    }
    page.events = std::make_unique<EventPump>(window, page.screen->renderer(), engine.input());
    page.last = emscripten_get_now() / 1000.0;
    engine.SetPresenter([](const DrawList& frame) { page.latest = frame; });
    SetFrameLoopWaker(Wake);
    TestHookStart(engine);
    StartPageTyping(engine);
    emscripten_set_main_loop_arg(RunFrame, &page, 0, 0);
}

}  // namespace zalvoria
