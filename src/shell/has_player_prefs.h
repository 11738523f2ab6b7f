#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;

// Shows and hides objects by whether a preference key is stored, every frame, so a key stored
// meanwhile (the player's name, say) switches them on the next frame and nothing else can
// switch the listed objects while this runs. In each case the show list goes first and the hide
// list second: an object on both ends hidden.
class HasPlayerPrefs final : public Behaviour {
public:
    std::string playerprefName;
    std::vector<Ref<GameObject>> havePlayerprefNameSetActiveTrue;
    std::vector<Ref<GameObject>> havePlayerprefNameSetActiveFalse;
    std::vector<Ref<GameObject>> noPlayerprefNameSetActiveTrue;
    std::vector<Ref<GameObject>> noPlayerprefNameSetActiveFalse;

    void Update() override;
};

// Shows every listed object that is still there, then hides the second list's.
void ShowThenHide(const std::vector<Ref<GameObject>>& show,
                  const std::vector<Ref<GameObject>>& hide);

}  // namespace zalvoria
