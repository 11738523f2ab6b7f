/*
 * Makes hidden template roots and copies them through the root's own World. The roots share one
 * inactive holder, found by name and created when the search finds none.
 */
#include "platform/core/template.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace zalvoria {

namespace {
constexpr const char* kHolderName = "(templates)";
}

Template Template::Make(World& world, std::string name) {
    GameObject* holder = world.Find(kHolderName);
    if (!holder) {
        holder = &world.Create(kHolderName);
        holder->SetActive(false);
    }
    return Template(world.Create(std::move(name), holder));
}

GameObject& Template::Instantiate(GameObject* parent, Vec2 localPosition,
                                  float localRotation) const {
    // Throws MissingReference when the template was never set or its root was removed.
    GameObject& original = root();
    return original.world().Instantiate(original, localPosition, localRotation, parent);
}

GameObject& Template::Instantiate(GameObject* parent) const {
    const GameObject& original = root();
    return Instantiate(parent, original.localPosition, original.localRotation);
}

}  // namespace zalvoria
