/*
 * Sorts SDL events into calls on the input or flags for the loop. ownEvent sees each one first,
 * and an event it claims goes no further. Positions pass through FromWindow, which relies on the
 * view last given to SetView, and touches also take a number from Finger that lasts until they
 * lift. Flags are only raised here, so their reader has to lower them.
 */
#include "platform/sdl/event_pump.h"

#include <algorithm>
#include <string>

#include "platform/sdl/key_names.h"

namespace zalvoria {

void EventPump::Handle(const SDL_Event& e) {
    if (ownEvent && ownEvent(e)) {
        return;
    }
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_WINDOWEVENT:
            // Or-ed with the old value, so a later window event of another kind does not wipe the
            // news before the loop reads it.
            resized = resized || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
            uncovered = uncovered || e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                        e.window.event == SDL_WINDOWEVENT_RESTORED;
            break;
        case SDL_RENDER_TARGETS_RESET:
            // The textures survive this event but what was drawn into render targets is lost, so
            // it counts as new pixels.
            resized = true;
            break;
        case SDL_RENDER_DEVICE_RESET:
            texturesLost = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event; without this check one tap would press
            // twice, as pointer 0 and as its finger.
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
            const float lines =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            input_.Wheel(FromWindow(float(x), float(y)), lines);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // Finger positions are fractions of the window: 0.5 in a window 800 wide is 400.
            const Vec2 at = FromWindow(e.tfinger.x * float(w), e.tfinger.y * float(h));
            const int pointer = Finger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                input_.PointerDown(at, pointer);
            } else if (e.type == SDL_FINGERMOTION) {
                input_.PointerMove(at, pointer);
            } else {
                input_.PointerUp(at, pointer);
                // Erased only after PointerUp has used the number, which the next touch may then
                // take.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const bool altReturn =
                e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
            if (e.key.keysym.sym == SDLK_F11 || altReturn) {
                // Holding the keys down must not flip the mode back and forth, and the break keeps
                // Alt+Enter from also arriving as "Return".
                toggleFullscreen = toggleFullscreen || !e.key.repeat;
                break;
            }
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

Vec2 EventPump::FromWindow(float x, float y) const {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    // With 800 window units over 1600 pixels, x = 100 becomes pixel 200 before the view maps it; a
    // zero size falls back to 1 rather than dividing by zero.
    const float sx = w > 0 ? float(pw) / float(w) : 1.0f;
    const float sy = h > 0 ? float(ph) / float(h) : 1.0f;
    return view_.ToCanvas({x * sx, y * sy});
}

// Touches are pointers 1, 2, ... while they last; the mouse is pointer 0.
int EventPump::Finger(SDL_FingerID id) {
    if (auto it = fingers_.find(id); it != fingers_.end()) {
        return it->second;
    }
    // Takes the lowest free number: with 1 and 3 held, a new touch gets 2.
    int pointer = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [pointer](const auto& f) { return f.second == pointer; })) {
        ++pointer;
    }
    return fingers_[id] = pointer;
}

}  // namespace zalvoria
