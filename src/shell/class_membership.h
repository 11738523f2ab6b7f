#pragma once

#include <string>

#include "leaderboard/class_outbox.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

class GameObject;
class ParentGate;
struct InputField;
struct TextLabel;

// The class on the school's server that this game has joined, if any: its name is kept under
// kClassNameKey and shown at home. Nothing leaves the device about a class before a join; once
// joined, each solve's results go to the class through the ClassOutbox, until the class is
// left (or the server says the child is in it no more).
//
// On the settings screen, for a grown-up only: "Join" takes the code typed in `inputCode` and,
// once the parent gate is answered right, sends it with the player's chosen name; "Leave the
// class" asks the gate the same way. A wrong gate answer shows `panelWrongAnswer` and sends
// nothing. Shown, a joined game asks the server whether it is still in the class (and under
// which name). `textStatus` says what happened in one line; `goJoined` is shown while in a class
// and `goNotJoined` while not. Resetting the progress keeps the class (it is left only here).
class ClassMembership final : public Behaviour {
public:
    static constexpr const char* kClassNameKey = ClassOutbox::kClassNameKey;

    Ref<InputField> inputCode;
    Ref<TextLabel> textStatus;
    Ref<TextLabel> textClass;
    Ref<GameObject> goJoined;
    Ref<GameObject> goNotJoined;
    Ref<ParentGate> gate;
    Ref<GameObject> panelWrongAnswer;

    void Start() override;
    void Join();   // "Join"
    void Leave();  // "Leave the class"

    // The joined class's name; empty when in none.
    static std::string ClassName();

private:
    void Show();
    void Say(const std::string& line);
    bool CanReachServer();
};

}  // namespace zalvoria
