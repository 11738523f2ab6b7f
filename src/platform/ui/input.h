#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object_id.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class GameObject;
struct InputField;
class World;

// Pointer, keyboard and back-key input. Backends and the headless driver queue events; the
// frame loop hands them out at the start of each frame.
//
// Keys are named by their text: "0".."9", ".", "Backspace", "Delete", "Left", "Right",
// "Return", "Escape"; "," is the same key as ".", the decimal point. Escape is the back key (read
// with BackKeyDown() during that frame). Any other key presses the shown button whose keyText
// matches, unless a text field has the focus.
// Return in a focused field ends the edit and presses the Return button nearest the field
// (the one in the smallest group of objects that holds both): a panel's OK.
class Input {
public:
    void PointerDown(Vec2 canvasPosition, int pointerId = 0);
    void PointerUp(Vec2 canvasPosition, int pointerId = 0);
    void PointerMove(Vec2 canvasPosition, int pointerId = 0);
    void Wheel(Vec2 canvasPosition, float lines);
    void Key(std::string name);
    // Whether `name` is one of the key names above.
    static bool IsKeyName(std::string_view name);
    void Text(std::string utf8);  // typed characters, for a focused text field
    // A tap on this object (as Tap) at the input step of the next frame.
    void TapLater(ObjectId object);

    // The frame loop's step: dispatch everything queued, in order.
    void Dispatch(World& world);
    bool BackKeyDown() const { return backThisFrame_; }
    bool HasQueued() const { return !queue_.empty(); }

    // Press and release on this object, as a finger on its middle would, without a search of
    // what other objects lie over it there: what takes the press is the topmost pointer target
    // of the object's own tree at its middle (a field inside a card), else the object, or the
    // nearest ancestor that takes pointer events. Returns false when the object is hidden.
    static bool Tap(GameObject& object);
    // The shown button that answers to a key; nullptr when none does.
    static GameObject* KeyTarget(World& world, const std::string& key);
    // Gives `field` the focus (nullptr: none), ending the edit of the field that had it.
    static void Focus(World& world, InputField* field);
    // The topmost object that takes pointer events at a point; nullptr when none.
    static GameObject* HitTest(World& world, Vec2 canvasPosition);
    // The same within one object's tree.
    static GameObject* HitTestWithin(GameObject& root, Vec2 canvasPosition);

private:
    struct Event {
        enum class Kind { down, up, move, wheel, key, text, tap } kind;
        Vec2 position;
        int pointer = 0;
        float amount = 0;
        std::string text;
        ObjectId object{};
    };
    void DispatchOne(World& world, const Event& e);

    std::vector<Event> queue_;
    std::map<int, ObjectId> pressed_;
    std::map<int, Vec2> lastPosition_;
    ObjectId hovered_{};
    bool backThisFrame_ = false;
};

}  // namespace zalvoria
