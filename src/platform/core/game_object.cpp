/*
 * Keeps the tree of named objects that make up a scene: lookup by path, sibling order, effective
 * visibility and conversion between local and world placement. An object registers under an id
 * when built and unregisters when destroyed, and components check that id before handing out their
 * owner. Changes of visibility, parent and components are passed to the World. World placement is
 * worked out on request by walking the parent chain, so no cached value has to be refreshed after
 * a move.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/ref.h"
#include "platform/core/world.h"

namespace zalvoria {

GameObject* FindComponentOwner(ObjectId id) {
    return Objects().Find(id);
}
ObjectId IdOf(const GameObject& object) {
    return object.id();
}

Component* ComponentAt(GameObject* object, int index) {
    if (!object || index < 0 || index >= int(object->components_.size())) {
        return nullptr;
    }
    return object->components_[std::size_t(index)].get();
}

GameObject& Component::gameObject() const {
    if (!attached()) {
        throw MissingReference("component's object was removed");
    }
    return *owner_;
}

// A shared component can outlive its object, so the stored pointer is only compared with what the
// registry holds for the id, never followed here.
bool Component::attached() const {
    return owner_ && Objects().Find(ownerId_) == owner_;
}

GameObject::GameObject(World& world, std::string n) : name(std::move(n)), world_(&world) {
    id_ = Objects().Add(this);
}

GameObject::~GameObject() {
    // Children go first, while this object is still registered and its components still have their
    // owner.
    children_.clear();
    for (auto& c : components_) {
        // Someone else may still share the component; clearing the owner makes its gameObject()
        // throw instead of following a dead pointer.
        c->owner_ = nullptr;
    }
    Objects().Remove(id_);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) {
        return;
    }
    // Taken before the flag changes, so that only a change in effective state is announced. Hiding
    // a child of a hidden parent gives false both times and sends no notice.
    const bool was = activeInHierarchy();
    active_ = active;
    const bool now = activeInHierarchy();
    if (was != now) {
        world_->OnActiveChanged(*this, now);
    }
}

void GameObject::SetParent(GameObject* newParent) {
    world_->Reparent(*this, newParent);
}

GameObject& GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw MissingReference(name + " has no child " + std::to_string(index));
    }
    return *children_[std::size_t(index)];
}

int GameObject::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) {
            return int(i);
        }
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_
                         : const_cast<std::vector<std::unique_ptr<GameObject>>&>(world_->roots());
    const int from = GetSiblingIndex();
    // The clamp lets SetAsLastSibling pass the largest int. The index is the final position:
    // moving A to 2 in A, B, C first leaves B, C and then gives B, C, A.
    const int to = std::clamp(index, 0, int(list.size()) - 1);
    if (from == to) {
        return;
    }
    auto self = std::move(list[std::size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

// An empty path gives this object itself. At each level the first child of that name is taken with
// no going back, so a second child of the same name is never searched. Hidden children are found
// too.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : at->children_) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name : name;
}

// Works outwards from this object, scaling, then rotating, then shifting at each level. Without
// rotation, a child at x 3 with scale 1 under a root at x 10 with scale 2 maps local x 1 to 4 and
// then to 18.
Vec2 GameObject::LocalToWorld(Vec2 local) const {
    Vec2 p = local;
    for (const GameObject* o = this; o; o = o->parent_) {
        p = o->localPosition + Rotated(p * o->localScale, o->localRotation);
    }
    return p;
}

Vec2 GameObject::WorldToLocal(Vec2 world) const {
    // Undo the chain from the root down.
    std::vector<const GameObject*> chain;
    for (const GameObject* o = this; o; o = o->parent_) {
        chain.push_back(o);
    }
    Vec2 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject* o = *it;
        p = Rotated(p - o->localPosition, -o->localRotation);
        // An axis scaled to zero cannot be undone, so it yields 0 instead of a division by zero.
        p = {o->localScale.x != 0 ? p.x / o->localScale.x : 0.0f,
             o->localScale.y != 0 ? p.y / o->localScale.y : 0.0f};
    }
    return p;
}

Vec2 GameObject::position() const {
    // `localPosition` is in the parent's space, so the parent does the mapping and this object's
    // own scale and rotation play no part.
    return parent_ ? parent_->LocalToWorld(localPosition) : localPosition;
}

void GameObject::SetPosition(Vec2 worldPosition) {
    localPosition = parent_ ? parent_->WorldToLocal(worldPosition) : worldPosition;
}

// The sum is not wrapped: 270 under 180 gives 450.
float GameObject::rotation() const {
    float r = 0;
    for (const GameObject* o = this; o; o = o->parent_) {
        r += o->localRotation;
    }
    return r;
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{1, 1};
    for (const GameObject* o = this; o; o = o->parent_) {
        s = s * o->localScale;
    }
    return s;
}

bool GameObject::ContainsWorldPoint(Vec2 world) const {
    const Vec2 c = position();
    const Vec2 s = size * lossyScale();
    // A mirrored object has a negative scale; without abs its range would be empty and nothing
    // could hit it. Edges count as inside.
    const float hw = std::abs(s.x) / 2, hh = std::abs(s.y) / 2;
    return world.x >= c.x - hw && world.x <= c.x + hw && world.y >= c.y - hh && world.y <= c.y + hh;
}

// Owner, id and index are set before the World is told, so the component is already attached when
// OnComponentAdded runs. The index is its place in `components_`, the same number ComponentAt
// takes.
void GameObject::Attach(std::shared_ptr<Component> c,
                        std::function<std::shared_ptr<Component>(const Component&)> copier) {
    c->owner_ = this;
    c->ownerId_ = id_;
    c->index_ = int(components_.size());
    c->copier_ = std::move(copier);
    components_.push_back(std::move(c));
    world_->OnComponentAdded(*this, *components_.back());
}

}  // namespace zalvoria

namespace zalvoria {
int ComponentIndex(const Component& c) {
    return c.index_;
}
}  // namespace zalvoria
