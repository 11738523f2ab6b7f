#include "platform/web/page_typing.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/tree_walk.h"
#include "platform/engine/engine.h"
#include "platform/services/frame_wake.h"
#include "platform/ui/input.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

Engine* typingEngine = nullptr;
CanvasView typingView;
bool fieldFocused = false;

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
        typingEngine->input().Text(text);
        WakeFrameLoop();
    }
}

EMSCRIPTEN_KEEPALIVE void zalvoria_page_key(const char* name) {
    if (typingEngine && name && *name) {
        typingEngine->input().Key(name);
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
