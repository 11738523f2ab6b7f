#pragma once

#include <functional>
#include <string>

namespace zalvoria {

class Engine;

// Opens the resizable portrait window, scales the reference canvas to fit it, and runs the
// engine's frames until the window closes or the game quits. Pointer (mouse, touch) and the
// keyboard's digits, ".", Backspace, Return and Escape reach the engine's input. A frame is
// drawn only when something changed or animates. Returns the process exit status; prints one
// line and returns 1 when no window can be opened.
int RunWindow(Engine& engine, const std::string& title);

// A wake-up for the window's frame loop that any thread may call: the loop, asleep while
// nothing on screen moves, runs its next frame at once. Does nothing while no window is open.
std::function<void()> WindowWakeUp();

}  // namespace zalvoria
