#include "platform/web/page_typing.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/sdl/key_names.h"
#include "platform/services/frame_wake.h"
#include "platform/ui/input.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

Engine* typingEngine = nullptr;
CanvasView typingView;
bool fieldFocused = false;

// What the box types joins the window's own events, behind the touches that came before it:
// the frame loop takes both from SDL's queue in the order they came, so a letter typed right
// after a tap on a field reaches the field after the tap gave it the focus, and one typed
// after a tap on OK reaches nothing, even when that frame comes late (a slow frame, or one
// that waits for its write-back).
void PushText(const std::string& text) {
    // An SDL text event carries up to 31 bytes: longer text (a word the keyboard suggested, a
    // paste) goes as several, cut between characters.
    constexpr std::size_t kMost = sizeof(SDL_TextInputEvent::text) - 1;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = std::min(text.size() - at, kMost);
        while (n > 1 && at + n < text.size() &&
               (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) {
            --n;
        }
        SDL_Event e{};
        e.text.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

// The key as the window would have it (Backspace, Return); false for a name SDL's keys do
// not give the engine.
bool PushKey(const char* name) {
    const SDL_Keycode key = SDL_GetKeyFromName(name);
    if (key == SDLK_UNKNOWN || EngineKeyName(key) != name) {
        return false;
    }
    SDL_Event e{};
    e.key.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
    return true;
}

bool AnyFieldFocused(const World& world) {
    bool found = false;
    WalkShown(world, [&found](GameObject& o) {
        if (auto* f = o.GetComponent<InputField>(); f && f->focused) {
            found = true;
        }
    });
    return found;
}

}  // namespace

extern "C" {

// Whether the page point (CSS pixels) lies on a text field of the game.
EMSCRIPTEN_KEEPALIVE int zalvoria_page_types_at(double x, double y) {
    if (!typingEngine) {
        return 0;
    }
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size("#canvas", &pw, &ph);
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    const double per = cw > 0 ? double(pw) / cw : 1.0;
    const Vec2 at = typingView.ToCanvas({float(x * per), float(y * per)});
    GameObject* hit = Input::HitTest(typingEngine->world(), at);
    return hit && hit->GetComponent<InputField>() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void zalvoria_page_type(const char* text) {
    if (typingEngine && text && *text) {
        PushText(text);
        WakeFrameLoop();
    }
}

EMSCRIPTEN_KEEPALIVE void zalvoria_page_key(const char* name) {
    if (typingEngine && name && *name) {
        if (!PushKey(name)) {
            typingEngine->input().Key(name);
        }
        WakeFrameLoop();
    }
}

}  // extern "C"

void StartPageTyping(Engine& engine) {
    typingEngine = &engine;
}

void PageTypingAfterFrame(CanvasView view) {
    typingView = view;
    const bool focused = typingEngine && AnyFieldFocused(typingEngine->world());
    if (fieldFocused && !focused) {
        EM_ASM({
            if (Module["zalvoriaTyping"]) {
                Module["zalvoriaTyping"].stop();
            }
        });
    }
    fieldFocused = focused;
}

}  // namespace zalvoria
