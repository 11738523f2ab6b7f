#pragma once

#include <type_traits>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zalvoria {

// Whether a walk goes on into an object's children.
enum class Walk { into, skip };

// Visits `root` and every object under it, each parent before its children and siblings in
// their order (the order they are drawn and hit in). A visitor that returns Walk::skip leaves
// that object's children out; one that returns nothing visits the whole tree.
template <class Visit>
void WalkTree(GameObject& root, Visit&& visit) {
    if constexpr (std::is_same_v<std::invoke_result_t<Visit&, GameObject&>, Walk>) {
        if (visit(root) == Walk::skip) {
            return;
        }
    } else {
        visit(root);
    }
    for (const auto& child : root.children()) {
        WalkTree(*child, visit);
    }
}

// Every object of the world, root by root.
template <class Visit>
void WalkWorld(const World& world, Visit&& visit) {
    for (const auto& root : world.roots()) {
        WalkTree(*root, visit);
    }
}

// The objects that are shown by their own flags and their parents': hidden subtrees are left
// out whole.
template <class Visit>
void WalkShown(const World& world, Visit&& visit) {
    WalkWorld(world, [&visit](GameObject& o) {
        if (!o.activeSelf()) {
            return Walk::skip;
        }
        visit(o);
        return Walk::into;
    });
}

}  // namespace zalvoria
