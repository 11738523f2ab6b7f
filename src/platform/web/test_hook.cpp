#include "platform/web/test_hook.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/engine.h"

namespace zalvoria {

namespace {

Engine* tested = nullptr;  // set only when the page was opened for a test
CanvasView shownView;
DrawList shownFrame;  // what is on screen, with the paths of what drew it
std::string answer;

// A canvas point in the page's CSS pixels.
nlohmann::json OnPage(Vec2 canvas) {
    int pw = 0, ph = 0;
    emscripten_get_canvas_element_size("#canvas", &pw, &ph);
    double cw = 0, ch = 0;
    emscripten_get_element_css_size("#canvas", &cw, &ch);
    const double per = pw > 0 ? cw / double(pw) : 1.0;
    const Vec2 pixels = canvas * shownView.scale + shownView.offset;
    return {{"x", pixels.x * per}, {"y", pixels.y * per}};
}

bool Under(const std::string& path, const std::string& wanted) {
    return path == wanted ||
           (path.size() > wanted.size() && path.compare(0, wanted.size(), wanted) == 0 &&
            path[wanted.size()] == '/');
}

}  // namespace

extern "C" {

// The middle of the first thing drawn for the object at `path` (or under it), as JSON
// {"x":..,"y":..} in CSS pixels; "null" when nothing of it is shown.
EMSCRIPTEN_KEEPALIVE const char* zalvoria_test_find(const char* path) {
    answer = "null";
    if (!tested || !path) {
        return answer.c_str();
    }
    for (const DrawCommand& c : shownFrame.commands) {
        if (Under(c.path, path) && c.kind != DrawCommand::Kind::line) {
            answer = OnPage(c.center).dump();
            break;
        }
    }
    return answer.c_str();
}

// Every text shown, as JSON [[path, text], ...].
EMSCRIPTEN_KEEPALIVE const char* zalvoria_test_texts() {
    answer = "[]";
    if (!tested) {
        return answer.c_str();
    }
    nlohmann::json texts = nlohmann::json::array();
    for (const DrawCommand& c : shownFrame.commands) {
        if (c.kind == DrawCommand::Kind::text) {
            texts.push_back({c.path, c.text});
        }
    }
    answer = texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

}  // extern "C"

void TestHookStart(Engine& engine) {
    const bool asked = EM_ASM_INT({ return new URLSearchParams(location.search).has("test"); });
    tested = asked ? &engine : nullptr;
}

void TestHookFrameShown(CanvasView view) {
    shownView = view;
    if (tested) {
        shownFrame = tested->CurrentFrame(true);
        EM_ASM({
            Module["zalvoriaFrames"] = (Module["zalvoriaFrames"] || 0) + 1;
            if (!("zalvoriaFirstFrame" in Module)) {
                Module["zalvoriaFirstFrame"] = performance.now();
            }
        });
    }
}

void TestHookFrameTime(double milliseconds) {
    if (tested) {
        EM_ASM({ (Module["zalvoriaFrameMs"] = Module["zalvoriaFrameMs"] || []).push($0); },
               milliseconds);
    }
}

}  // namespace zalvoria
