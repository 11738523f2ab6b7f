#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace zalvoria {

// The device's back key (Escape on a keyboard): quits the app, returns to the previous menu,
// or loads a scene, as the scene authors it. Quitting wins over the previous menu.
class BackButton final : public Behaviour {
public:
    // Authored with the scene.
    bool previousePage = false;
    bool quitApplication = false;
    std::string sceneNameToLoad;

    void Update() override;
};

}  // namespace zalvoria
