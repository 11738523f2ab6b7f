#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"

namespace zalvoria {

// What the practice scene reads from the level selection of a set: the chosen set's text, how
// its questions are drawn, its name and the scene to go back to. The slot outlives the level
// selection's scene, so the practice reads it after that scene has closed.
//
// For now this is a stand-in with the fields alone: the practice scenes fill it from the
// command line's set (or a shipped one) until the level selection screen exists.
class LevelSelectionManager final : public Behaviour, public InstanceSlot<LevelSelectionManager> {
public:
    std::string textAssetQuestion;
    bool questionIsHorizontalDisplay = false;
    std::string gameplaySetName;
    std::string levelSceneName;

    void Awake() override { TakeInstanceSlot(); }
};

}  // namespace zalvoria
