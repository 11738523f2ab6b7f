#pragma once
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/core/object_id.h"

namespace zalvoria {

class GameObject;

// Maps each object of a copied template tree to its copy, so references that pointed inside
// the template point inside the copy.
using RefRemap = std::unordered_map<std::uint32_t, GameObject*>;  // keyed by old slot index

// A piece of data or behaviour attached to one object. Components are made only through
// GameObject::AddComponent<T>(), live as long as their object (or longer, when shared through
// an instance slot) and are copied with their object when a template is instantiated.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    // A copy is a new component: it is owned by no object and by no shared pointer yet (copying
    // the base leaves its own weak pointer empty).
    Component(const Component& other) : std::enable_shared_from_this<Component>(other) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // The object this component is attached to; throws MissingReference once it is gone.
    GameObject& gameObject() const;
    bool attached() const;
    ObjectId ownerId() const { return ownerId_; }

    // Called on the copy after a template copy, so fields that referred into the template
    // can be pointed at the matching objects of the copy. Override when a component holds
    // Ref fields into its own template.
    virtual void RemapRefs(const RefRemap&) {}

    // Called once when the object is removed (physics bodies, audio voices let go here).
    virtual void OnDetached() {}

private:
    friend class GameObject;
    friend class World;
    friend int ComponentIndex(const Component& c);
    GameObject* owner_ = nullptr;
    ObjectId ownerId_{};
    int index_ = 0;  // position among the owner's components
    std::function<std::shared_ptr<Component>(const Component&)> copier_;
};

// A way back to `component` from a callback that may outlive it (an answer from the network, a
// grown-up's answer at the gate): the component while it is still attached, else nullptr.
template <class T>
std::function<T*()> LiveHandle(T& component) {
    std::weak_ptr<Component> self = component.weak_from_this();
    return [self]() -> T* {
        auto held = self.lock();
        return held && held->attached() ? static_cast<T*>(held.get()) : nullptr;
    };
}

}  // namespace zalvoria
