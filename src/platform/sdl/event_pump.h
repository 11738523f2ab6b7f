#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <map>

#include "platform/sdl/canvas_view.h"
#include "platform/ui/input.h"

namespace zalvoria {

// Turns SDL's events into the engine's input, in canvas units: the left mouse button and the
// mouse's moves as pointer 0, touches as pointers 1, 2, ... while they last, the wheel, the
// keys the game knows (held keys repeat only for rubbing out) and typed text. The window's
// own news (closed, resized, uncovered, textures lost) is left in the flags for the loop.
class EventPump {
public:
    EventPump(SDL_Window* window, SDL_Renderer* renderer, Input& input)
        : window_(window), renderer_(renderer), input_(input) {}

    void SetView(CanvasView view) { view_ = view; }
    bool quit = false;
    bool resized = false;           // the window has a new size: its pixels are new
    bool uncovered = false;         // the window's pixels were hidden and show again
    bool texturesLost = false;      // the card dropped what it held
    bool toggleFullscreen = false;  // F11 or Alt+Enter
    // Looks first at every event; true when it was the loop's own and is done with.
    std::function<bool(const SDL_Event&)> ownEvent;

    void Handle(const SDL_Event& e);

private:
    // A window point (in window units, which differ from pixels on high-density screens).
    Vec2 FromWindow(float x, float y) const;
    // The pointer number of a touch.
    int Finger(SDL_FingerID id);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    Input& input_;
    CanvasView view_;
    std::map<SDL_FingerID, int> fingers_;
};

}  // namespace zalvoria
