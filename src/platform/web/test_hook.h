#pragma once

#include "platform/sdl/canvas_view.h"

namespace zalvoria {

class Engine;

// What a browser test may ask the page, only when the page was opened with "?test" in its
// address: where a shown object is (by its path, as the headless driver names objects), so
// the test can tap it for real, and which texts are shown. The answers are about the frame on
// screen, not one the engine holds back. Without the flag the page answers nothing.
void TestHookStart(Engine& engine);
// A frame went on screen; `view` is how the canvas lies on the page.
void TestHookFrameShown(CanvasView view);

}  // namespace zalvoria
