/*
 * Turns queued pointer, wheel, key, text and tap events into calls on widgets and behaviours. The
 * queueing methods only append; Dispatch takes the whole queue and DispatchOne works through it in
 * order. A point is resolved by HitTest to the topmost object and by Handler to the one that takes
 * the event, while keys and text go to the focused field or, for keys, to a matching button.
 * Between events, pressed objects and last positions are kept by pointer id and one hovered object
 * is kept for all pointers. Objects are remembered by id and looked up again after hooks have run,
 * because a hook may remove them.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <functional>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/tree_walk.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

namespace {

// Asks only whether such a component is there, not whether it is enabled. A disabled button or
// behaviour therefore still stops the climb in Handler, and the press does not fall through to an
// ancestor.
bool TakesPointer(const GameObject& o) {
    if (o.GetComponent<Button>() || o.GetComponent<Slider>() || o.GetComponent<InputField>() ||
        o.GetComponent<ScrollView>()) {
        return true;
    }
    for (auto& c : o.components()) {
        if (dynamic_cast<Behaviour*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Events go to the hit object or, when it has nothing to take them, to its nearest ancestor
// that has.
GameObject* Handler(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent()) {
        if (TakesPointer(*o)) {
            return o;
        }
    }
    return nullptr;
}

// The enabled test comes just before each call, so a hook that disables a later behaviour keeps it
// from being called. Components added by a hook are not visited in this round.
template <class F>
void ForBehaviours(GameObject& o, F&& f) {
    // Hooks may remove components' objects; hold them while calling.
    std::vector<std::shared_ptr<Component>> held(o.components().begin(), o.components().end());
    for (auto& c : held) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) {
            f(*b);
        }
    }
}

void SetSliderFrom(GameObject& o, Vec2 at) {
    auto* s = o.GetComponent<Slider>();
    if (!s || !s->interactable) {
        return;
    }
    const float width = o.size.x * o.lossyScale().x;
    // Also keeps the division below from dividing by zero.
    if (width <= 0) {
        return;
    }
    // `t` is the share of the width left of the pointer. A slider 400 wide centred at x 540 starts
    // at 340, so a pointer at 440 gives 0.25, and a range of 0 to 10 gets 2.5. Past either end the
    // clamp holds the end value.
    const float t = std::clamp((at.x - (o.position().x - width / 2)) / width, 0.0f, 1.0f);
    s->SetValue(s->minValue + t * (s->maxValue - s->minValue));
}

// The `focused` flags on the fields are the only record of the focus. The field that is to have it
// is skipped in the walk, so pressing it again does not end its own edit.
void FocusField(World& world, InputField* focus) {
    WalkWorld(world, [focus](GameObject& o) {
        if (auto* f = o.GetComponent<InputField>(); f && f != focus && f->focused) {
            f->EndEdit();
        }
    });
    if (focus) {
        focus->focused = true;
    }
}

InputField* FocusedField(World& world) {
    InputField* found = nullptr;
    WalkShown(world, [&found](GameObject& o) {
        if (auto* f = o.GetComponent<InputField>(); f && f->focused) {
            found = f;
        }
    });
    return found;
}

// The focus and the slider's value are settled before the hooks run, so OnPointerDown already sees
// both.
void Press(GameObject& target, const PointerEvent& pe) {
    if (auto* field = target.GetComponent<InputField>()) {
        FocusField(target.world(), field);
    }
    SetSliderFrom(target, pe.position);
    ForBehaviours(target, [&](Behaviour& b) { b.OnPointerDown(pe); });
}

// OnPointerUp goes out wherever the pointer is let go; the click needs `over` to be the pressed
// object itself. The order is up, the button's bindings, then OnPointerClick, which also reaches
// objects without a button or with one that is not clickable.
void Release(GameObject& pressed, GameObject* over, const PointerEvent& pe) {
    const ObjectId id = pressed.id();
    ForBehaviours(pressed, [&](Behaviour& b) { b.OnPointerUp(pe); });
    if (!Objects().Find(id) || over != &pressed) {
        return;
    }
    if (auto* button = pressed.GetComponent<Button>()) {
        button->Click();
    }
    // The button's bindings may have removed the object, for example by closing its panel.
    if (!Objects().Find(id)) {
        return;
    }
    ForBehaviours(pressed, [&](Behaviour& b) { b.OnPointerClick(pe); });
}

// The clickable Return button in the smallest shown group around `field`.
GameObject* ReturnButtonNear(GameObject& field) {
    // Climbs one parent at a time and stops at the first group with a match, so a button in the
    // field's own panel wins over one further out. Within a group the last match in tree order is
    // taken.
    for (GameObject* group = field.parent(); group; group = group->parent()) {
        GameObject* found = nullptr;
        WalkTree(*group, [&](GameObject& o) {
            if (!o.activeInHierarchy()) {
                return Walk::skip;
            }
            if (auto* b = o.GetComponent<Button>(); b && b->keyText == "Return" && b->Clickable()) {
                found = &o;
            }
            return Walk::into;
        });
        if (found) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void Input::Focus(World& world, InputField* field) {
    FocusField(world, field);
}

void Input::PointerDown(Vec2 p, int id) {
    queue_.push_back({Event::Kind::down, p, id, 0, {}, {}});
}
void Input::PointerUp(Vec2 p, int id) {
    queue_.push_back({Event::Kind::up, p, id, 0, {}, {}});
}
void Input::PointerMove(Vec2 p, int id) {
    queue_.push_back({Event::Kind::move, p, id, 0, {}, {}});
}
void Input::Wheel(Vec2 p, float lines) {
    queue_.push_back({Event::Kind::wheel, p, 0, lines, {}, {}});
}
void Input::Key(std::string name) {
    if (name == ",") {
        name = ".";  // the decimal sign of many languages: the one point of the game's numbers
    }
    queue_.push_back({Event::Kind::key, {}, 0, 0, std::move(name), {}});
}
// Takes "," as well, since Key turns it into ".".
bool Input::IsKeyName(std::string_view name) {
    if (name.size() == 1 &&
        ((name[0] >= '0' && name[0] <= '9') || name[0] == '.' || name[0] == ',')) {
        return true;
    }
    for (std::string_view known : {"Backspace", "Delete", "Left", "Right", "Return", "Escape"}) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

// Holds the id and not the object, so a tap whose object is gone by the next Dispatch does
// nothing.
void Input::TapLater(ObjectId object) {
    Event e{Event::Kind::tap, {}, 0, 0, {}, object};
    queue_.push_back(e);
}
void Input::Text(std::string utf8) {
    queue_.push_back({Event::Kind::text, {}, 0, 0, std::move(utf8), {}});
}

// Roots are drawn in order, back to front, so a hit in a later root replaces one in an earlier
// root.
GameObject* Input::HitTest(World& world, Vec2 at) {
    GameObject* top = nullptr;
    for (const auto& root : world.roots()) {
        if (GameObject* hit = HitTestWithin(*root, at)) {
            top = hit;
        }
    }
    return top;
}

GameObject* Input::KeyTarget(World& world, const std::string& key) {
    GameObject* found = nullptr;
    WalkShown(world, [&](GameObject& o) {
        if (auto* b = o.GetComponent<Button>(); b && b->keyText == key && b->Clickable()) {
            found = &o;
        }
    });
    return found;
}

// The topmost object of `root`'s own tree that takes pointer events at `at`: what a finger on
// `root` reaches there, whatever may lie over `root` from elsewhere.
GameObject* Input::HitTestWithin(GameObject& root, Vec2 at) {
    GameObject* top = nullptr;
    WalkTree(root, [&](GameObject& o) {
        // Skips the whole subtree, so a faded-out parent hides its children from the pointer too.
        // Only `root` and what is below it are tested; whether an ancestor of `root` is hidden is
        // for the caller to check, as Tap does.
        if (!o.activeSelf() || o.alpha <= 0.001f) {
            return Walk::skip;
        }
        // Each later hit replaces the one before, so children win over parents and later siblings
        // over earlier ones. The walk goes on into children even on a miss, since a child may
        // reach outside its parent's area.
        if (o.raycastTarget && o.ContainsWorldPoint(at)) {
            top = &o;
        }
        return Walk::into;
    });
    return top;
}

bool Input::Tap(GameObject& object) {
    if (!object.activeInHierarchy()) {
        return false;
    }
    // As a finger on the object's middle: a text field inside a tapped card takes the focus.
    GameObject* inside = HitTestWithin(object, object.position());
    GameObject* target = Handler(inside ? inside : &object);
    // Still true: the result tells only whether the object was shown, not whether anything took
    // the tap.
    if (!target) {
        return true;
    }
    const PointerEvent pe{object.position(), 0};
    const ObjectId id = target->id();
    Press(*target, pe);
    // The press hooks may have removed the target. If it is still there it counts as the object
    // under the finger too, so the click follows.
    if (GameObject* still = Objects().Find(id)) {
        Release(*still, still, pe);
    }
    return true;
}

void Input::Dispatch(World& world) {
    backThisFrame_ = false;
    // The queue is emptied before the first event goes out, so whatever a hook queues meanwhile,
    // such as a TapLater, waits for the next Dispatch instead of extending this loop.
    auto events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        DispatchOne(world, e);
    }
}

void Input::DispatchOne(World& world, const Event& e) {
    const PointerEvent pe{e.position, e.pointer};
    switch (e.kind) {
        case Event::Kind::down: {
            GameObject* target = Handler(HitTest(world, e.position));
            if (!target) {
                // A press that nothing takes ends the edit. A press on a button leaves the focus
                // where it is, because Press moves it only for a field.
                FocusField(world, nullptr);
                return;
            }
            // Remembers the handler, not the object that was hit, so pressing a button's caption
            // and letting go on its bare edge still counts as the same object.
            pressed_[e.pointer] = target->id();
            lastPosition_[e.pointer] = e.position;
            Press(*target, pe);
            return;
        }
        case Event::Kind::up: {
            auto it = pressed_.find(e.pointer);
            if (it == pressed_.end()) {
                return;
            }
            GameObject* pressed = Objects().Find(it->second);
            // Forgotten before the hooks run and even when the object is gone or hidden, so no
            // press outlasts its release.
            pressed_.erase(it);
            if (!pressed || !pressed->activeInHierarchy()) {
                return;
            }
            Release(*pressed, Handler(HitTest(world, e.position)), pe);
            return;
        }
        case Event::Kind::move: {
            GameObject* over = Handler(HitTest(world, e.position));
            const ObjectId overId = over ? over->id() : ObjectId{};
            if (!(overId == hovered_)) {
                if (GameObject* old = Objects().Find(hovered_)) {
                    ForBehaviours(*old, [&](Behaviour& b) { b.OnPointerExit(pe); });
                }
                hovered_ = overId;
                if (over) {
                    ForBehaviours(*over, [&](Behaviour& b) { b.OnPointerEnter(pe); });
                }
            }
            auto it = pressed_.find(e.pointer);
            if (it == pressed_.end()) {
                return;
            }
            GameObject* pressed = Objects().Find(it->second);
            if (!pressed) {
                return;
            }
            SetSliderFrom(*pressed, e.position);
            {
                const ObjectId pressedId = pressed->id();
                ForBehaviours(*pressed, [&](Behaviour& b) { b.OnDrag(pe); });
                // OnDrag may have removed the object, and the scrolling below climbs from it.
                pressed = Objects().Find(pressedId);
                if (!pressed) {
                    return;
                }
            }
            // Dragging inside a scroll view scrolls it.
            const float dy = e.position.y - lastPosition_[e.pointer].y;
            lastPosition_[e.pointer] = e.position;
            for (GameObject* o = pressed; o; o = o->parent()) {
                if (auto* sv = o->GetComponent<ScrollView>(); sv && sv->content) {
                    const float overflow = sv->content->size.y - o->size.y;
                    if (overflow > 0) {
                        sv->SetNormalizedPosition(sv->normalizedPosition + dy / overflow);
                    }
                    // Only the nearest view with content is considered; when its content fits, the
                    // drag does not pass on to an outer one.
                    break;
                }
            }
            return;
        }
        case Event::Kind::wheel: {
            // Starts from the object hit, without Handler, so the wheel also works over plain
            // shapes inside the view.
            for (GameObject* o = HitTest(world, e.position); o; o = o->parent()) {
                if (auto* sv = o->GetComponent<ScrollView>(); sv && sv->content) {
                    const float overflow = sv->content->size.y - o->size.y;
                    if (overflow > 0) {
                        // One line is 120 canvas units of content: with an overflow of 1200 it
                        // moves the position by 0.1.
                        sv->SetNormalizedPosition(sv->normalizedPosition +
                                                  e.amount * 120.0f / overflow);
                    }
                    break;
                }
            }
            return;
        }
        case Event::Kind::key: {
            // Comes before the focus check, so the back key works while a field is being edited.
            if (e.text == "Escape") {
                backThisFrame_ = true;
                return;
            }
            // A focused field swallows every other key. Its characters arrive as text events, so a
            // typed digit does not press the on-screen keypad as well.
            if (InputField* field = FocusedField(world)) {
                if (e.text == "Backspace") {
                    field->Backspace();
                } else if (e.text == "Return") {
                    GameObject& at = field->gameObject();
                    const ObjectId fieldId = at.id();
                    field->EndEdit();
                    // Listeners to the end of the edit may have removed the field, and the search
                    // for the button starts from it.
                    if (GameObject* still = Objects().Find(fieldId)) {
                        if (GameObject* ok = ReturnButtonNear(*still)) {
                            Tap(*ok);
                        }
                    }
                }
                return;
            }
            if (GameObject* target = KeyTarget(world, e.text)) {
                Tap(*target);
            }
            return;
        }
        case Event::Kind::tap: {
            if (GameObject* o = Objects().Find(e.object)) {
                Tap(*o);
            }
            return;
        }
        case Event::Kind::text: {
            if (InputField* field = FocusedField(world)) {
                field->Type(e.text);
            }
            return;
        }
    }
}

}  // namespace zalvoria
