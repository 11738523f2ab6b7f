#pragma once
#include <string>
#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/object_id.h"

namespace zalvoria {

class GameObject;
GameObject* FindComponentOwner(ObjectId id);
Component* ComponentAt(GameObject* object, int index);
int ComponentIndex(const Component& c);
ObjectId IdOf(const GameObject& object);

// A weak reference to an object or to one of its components. It never owns; reading it after
// its object was removed (or its scene unloaded) throws MissingReference instead of touching
// freed memory, and `if (ref)` tells whether it is still there.
//
// Pitfall: a reference held across a routine's co_await may go stale while suspended; test it
// again after every co_await.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : id_(other.id()), ptr_(other.raw()) {}

    bool alive() const { return ptr_ != nullptr && FindComponentOwner(id_) != nullptr; }
    explicit operator bool() const { return alive(); }

    T* get() const {
        if (!alive()) {
            throw MissingReference(ptr_ ? "object was removed" : "not set");
        }
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Unchecked pointer, for comparisons only.
    T* raw() const { return ptr_; }
    ObjectId id() const { return id_; }
    bool operator==(const Ref& o) const { return id_ == o.id_ && ptr_ == o.ptr_; }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        if (!target) {
            id_ = {};
        } else if constexpr (std::is_base_of_v<Component, T>) {
            id_ = target->ownerId();
        } else {
            id_ = IdOf(*target);
        }
    }

    // Points the reference at the copy of its target when the target lies inside a copied
    // template; leaves it alone otherwise.
    void Remap(const RefRemap& map) {
        if (!ptr_) {
            return;
        }
        auto it = map.find(id_.index);
        if (it == map.end() || FindComponentOwner(id_) == nullptr) {
            return;
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            Reset(static_cast<T*>(ComponentAt(it->second, ComponentIndex(*ptr_))));
        } else {
            Reset(it->second);
        }
    }

private:
    ObjectId id_{};
    T* ptr_ = nullptr;
};

}  // namespace zalvoria
