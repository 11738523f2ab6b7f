#pragma once
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class World;

// A template: an object tree authored with its scene and kept hidden, copied on demand.
// Copies are shown, placed under a parent at the given local position and rotation (the
// copy keeps that local placement when its parent moves), and carry copies of every
// component; references inside the tree point inside the copy.
class Template {
public:
    Template() = default;
    explicit Template(GameObject& root) : root_(root) {}

    // A new empty template root, hidden under the scene's template holder.
    static Template Make(World& world, std::string name);

    GameObject& root() const { return *root_; }
    explicit operator bool() const { return bool(root_); }

    GameObject& Instantiate(GameObject* parent, Vec2 localPosition,
                            float localRotation = 0.0f) const;
    // At the template's own position, as the layouts copy their cells.
    GameObject& Instantiate(GameObject* parent) const;

private:
    Ref<GameObject> root_;
};

}  // namespace zalvoria
