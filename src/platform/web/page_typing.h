#pragma once

#include "platform/sdl/canvas_view.h"

namespace zalvoria {

class Engine;

// Typing on a touch screen: the canvas is no text box, so a phone shows no keyboard for it.
// The page keeps a hidden text box of its own (page/boot.js): a touch that lands on one of the
// game's text fields focuses it at once, inside the touch (the only moment a browser opens its
// keyboard), and what is typed there reaches the engine's input as typed text, Backspace and
// Return, in its order with the touches (through SDL's queue, as the window's own keys). When
// the game's field lets go of the focus the box does too.
void StartPageTyping(Engine& engine);
// After each frame: how the canvas lies on the page, and whether a field still has the focus.
void PageTypingAfterFrame(CanvasView view);

}  // namespace zalvoria
