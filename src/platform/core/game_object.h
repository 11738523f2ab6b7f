#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_id.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class World;

// An object of a scene: name, tag, show/hide flag, a transform relative to its parent, ordered
// children and components. Objects are made and removed only through the World, which owns
// them; everyone else holds a Ref.
//
// Rules:
// - A hidden object hides its whole subtree; `activeInHierarchy()` tells the effective state.
// - Children are ordered by sibling index; drawing and hit testing follow that order.
// - Transform: world = parent world * translate(localPosition) * rotate(localRotation) *
//   scale(localScale). `size` is the object's area (centred on its position) used for drawing
//   widgets and for pointer hit tests; it is scaled with the object.
class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag;
    Vec2 localPosition{};
    float localRotation = 0.0f;  // degrees
    Vec2 localScale{1.0f, 1.0f};
    Vec2 size{};                 // canvas units, before scale
    float alpha = 1.0f;          // multiplies the alpha of everything drawn in the subtree
    bool raycastTarget = false;  // takes pointer events (and blocks what lies under it)

    ObjectId id() const { return id_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    // Keeps the local placement: the object moves with its new parent.
    void SetParent(GameObject* newParent);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject& GetChild(int index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // A descendant by names joined with "/" ("Keypad/Key 7"); nullptr when there is none.
    GameObject* Find(std::string_view path) const;
    // Names from the root, joined with "/".
    std::string Path() const;

    // World placement.
    Vec2 position() const;
    void SetPosition(Vec2 worldPosition);
    float rotation() const;
    Vec2 lossyScale() const;
    // Maps a point from this object's local space to world space and back.
    Vec2 LocalToWorld(Vec2 local) const;
    Vec2 WorldToLocal(Vec2 world) const;
    // The object's area in world space (ignoring rotation): centre and size.
    bool ContainsWorldPoint(Vec2 world) const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c), [](const Component& from) -> std::shared_ptr<Component> {
            return std::make_shared<T>(static_cast<const T&>(from));
        });
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (auto* t = o->GetComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) {
            return t;
        }
        for (auto& c : children_) {
            if (auto* t = c->GetComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend Component* ComponentAt(GameObject* object, int index);
    explicit GameObject(World& world, std::string name);
    void Attach(std::shared_ptr<Component> c,
                std::function<std::shared_ptr<Component>(const Component&)> copier);

    World* world_;
    ObjectId id_{};
    bool active_ = true;
    bool keepOnLoad_ = false;
    bool destroyQueued_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace zalvoria
