#pragma once

#include <functional>
#include <string>

#include "leaderboard/stored_player_name.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/instance_slot.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class GameObject;
class PlayfabManager;

// The player's display name: asks for one on the first start, shows it, lets the player change
// it for one gem, takes over a name the leaderboard service already holds, and passes every
// new name on to the service together with the high score.
//
// Rules and pitfalls:
// - The name lives in the preference store under `playerPrefName`; a stored name has always
//   passed the display-name rule, so it is never empty nor shorter than three characters.
// - Submitting a name while the service is not logged in does not stop the operation: the
//   name is stored, the panel closes, and the name goes out after the next login.
// - A name the device refuses (see name_check.h) is not stored and costs nothing: the panel
//   says why. A new name that the service refuses for good (another player has it, or it may
//   not be used) is no success: the panel opens again saying why, the old name is stored again
//   and a gem paid for it is given back.
class PlayerInfo final : public Behaviour, public InstanceSlot<PlayerInfo> {
public:
    static constexpr const char* kNameTakenText = "That name is taken. Please try another one.";
    static constexpr const char* kDefaultPrefName = kPlayerNameKey;

    // ---- Authored with the scene.
    std::string playerPrefName = kDefaultPrefName;
    Ref<InputField> goInputFieldName;         // first-time name panel
    Ref<InputField> goInputFieldNewUsername;  // change-name panel
    Ref<TextLabel> textUsername;              // optional: shows the current name
    Ref<GameObject> panelUsername;
    Ref<GameObject> panelChangeUsername;
    // Optional: where each panel says that a name is taken; empty while it is not.
    Ref<TextLabel> textUsernameMessage;
    Ref<TextLabel> textChangeUsernameMessage;
    Ref<PlayfabManager> playfabManager;
    AudioClip clipGemSpend;

    // ---- State.
    std::string userName;

    // ---- Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;

    // ---- Operations.
    void AssignUsername();
    void EnterUserName();   // the first-time panel's confirm button
    void ChangeUsername();  // the change-name panel's confirm button (one gem)
    void SetUsername(const std::string& username);
    int GetHighScore() const;

    // The live PlayerInfo of the loaded scene; nullptr when none lives there.
    static PlayerInfo* Live();
    // The name stored under `playerPrefName`; empty when none is.
    std::string StoredName() const;

private:
    // Stores `name` as the player's name.
    void Adopt(const std::string& name);
    // SubmitPlayerName and SendLeaderboard on the manager; `onRefused` runs, with what the
    // panel says, if the service refuses the name for good.
    void Submit(const std::string& name, std::function<void(const std::string& why)> onRefused);
};

}  // namespace zalvoria
