#pragma once

#include "platform/sdl/canvas_view.h"

namespace zalvoria {

class Engine;

// What a browser test may ask the page, only when the page was opened with "?test" in its
// address: where a shown object is (by its path, as the headless driver names objects), so
// the test can tap it for real, and which texts are shown. The answers are about the frame on
// screen, not one the engine holds back. It also keeps when the first frame was shown and how
// long each frame took. Without the flag the page answers nothing and keeps nothing.
void TestHookStart(Engine& engine);
// A frame went on screen; `view` is how the canvas lies on the page.
void TestHookFrameShown(CanvasView view);
// How long the main thread spent on a frame that ran (ticked and drew), for the benchmark.
void TestHookFrameTime(double milliseconds);

}  // namespace zalvoria
