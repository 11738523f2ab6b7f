/*
 * Keeps the player's name in step between the preference store, the name panels and the
 * leaderboard service. A typed name is stripped of zero-width spaces, put through the display-name
 * rule and checked on the device; only then is it stored by Adopt and passed on by Submit. The
 * service's answer comes later, possibly after the scene has gone, so the callbacks hold a weak
 * pointer and copies of what they need to restore the old name.
 */
#include "leaderboard/player_info.h"

#include <memory>

#include "leaderboard/display_name_rule.h"
#include "leaderboard/name_check.h"
#include "leaderboard/name_payment.h"
#include "leaderboard/playfab_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/guarded_step.h"
#include "platform/engine/services.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

void PlayerInfo::Awake() {
    TakeInstanceSlot();
}

void PlayerInfo::Start() {
    GuardedStep([this] { AssignUsername(); });
}

void PlayerInfo::Update() {
    if (textUsername) {
        textUsername->text = userName;
    }
}

// The slot can still hold an object that is no longer attached; that counts as none.
PlayerInfo* PlayerInfo::Live() {
    return instance && instance->attached() ? instance.get() : nullptr;
}

std::string PlayerInfo::StoredName() const {
    return preferences().GetString(playerPrefName);
}

int PlayerInfo::GetHighScore() const {
    return preferences().GetInt(PlayfabManager::kHighScoreKey);
}

// Without a stored name this only opens the first-time panel. Otherwise both input fields are
// filled, so text that must stay in a field has to be set after this call.
void PlayerInfo::AssignUsername() {
    if (!preferences().HasKey(playerPrefName)) {
        panelUsername->SetActive(true);
        return;
    }
    userName = StoredName();
    if (goInputFieldName) {
        goInputFieldName->SetText(userName);
    }
    if (goInputFieldNewUsername) {
        goInputFieldNewUsername->SetText(userName);
    }
}

// Goes before Submit: the manager sets or clears its unsent mark only for the name that is stored
// at that moment.
void PlayerInfo::Adopt(const std::string& name) {
    preferences().SetString(playerPrefName, name);
    userName = name;
    AssignUsername();
}

// The name goes first, because SendLeaderboard throws when the service is not logged in, after
// keeping the score. Without a manager the name stays on the device.
void PlayerInfo::Submit(const std::string& name,
                        std::function<void(const std::string& why)> onRefused) {
    PlayfabManager* manager = playfabManager ? playfabManager.get() : nullptr;
    if (!manager) {
        return;
    }
    try {
        PlayfabManager::NameAnswer answer;
        answer.refused = std::move(onRefused);
        manager->SubmitPlayerName(name, answer);
        manager->SendLeaderboard(GetHighScore());
    } catch (const NotLoggedInError&) {
        // The name is stored and goes out after the next login; the high score waits in the
        // outbox.
    }
}

void PlayerInfo::EnterUserName() {
    if (!goInputFieldName) {
        return;
    }
    // Read before Adopt overwrites it; empty stands for no earlier name, and PutNameBack then
    // removes the key.
    const std::string old = preferences().HasKey(playerPrefName) ? StoredName() : "";
    const std::string name = ApplyDisplayNameRule(CleanTypedName(goInputFieldName->text), random());
    // A name the device can tell is no good is not stored: the panel stays, saying why.
    if (const auto why = NameRefusal(name)) {
        if (panelUsername) {
            panelUsername->SetActive(true);
        }
        if (textUsernameMessage) {
            textUsernameMessage->text = *why;
        }
        return;
    }
    Adopt(name);
    if (textUsernameMessage) {
        textUsernameMessage->text.clear();
    }
    std::weak_ptr<PlayerInfo> self = std::static_pointer_cast<PlayerInfo>(shared_from_this());
    const std::string key = playerPrefName;
    Submit(name, [self, key, name, old](const std::string& why) {
        PutNameBack(key, name, old);
        auto info = self.lock();
        if (!info || !info->attached()) {
            return;
        }
        info->userName = old;
        if (info->panelUsername) {
            info->panelUsername->SetActive(true);
        }
        if (info->textUsernameMessage) {
            info->textUsernameMessage->text = why;
        }
    });
}

void PlayerInfo::ChangeUsername() {
    if (!goInputFieldNewUsername) {
        return;
    }
    const std::string typed = CleanTypedName(goInputFieldNewUsername->text);
    // An unchanged name costs no gem and sends nothing.
    if (typed == userName) {
        return;
    }
    const std::string name = ApplyDisplayNameRule(typed, random());
    // Refused on the device: no gem is spent and the panel says why.
    if (const auto why = NameRefusal(name)) {
        if (textChangeUsernameMessage) {
            textChangeUsernameMessage->text = *why;
        }
        return;
    }
    // Paid only after the name has passed the device's check. With too small a balance nothing is
    // stored and the panel stays as it is.
    if (!PayForName(1)) {
        return;
    }
    PlayAudio::PlayIfLive(clipGemSpend);
    const std::string old = userName;
    Adopt(name);
    if (textChangeUsernameMessage) {
        textChangeUsernameMessage->text.clear();
    }
    std::weak_ptr<PlayerInfo> self = std::static_pointer_cast<PlayerInfo>(shared_from_this());
    const std::string key = playerPrefName;
    Submit(name, [self, key, name, old, typed](const std::string& why) {
        // Refused: the gem comes back and the old name stays.
        GiveNameBack(key, name, old);
        auto info = self.lock();
        if (!info || !info->attached()) {
            return;
        }
        // A different name may have been taken on while the answer was under way; that one is kept
        // on show.
        if (info->userName == name) {
            info->userName = old;
            info->AssignUsername();
        }
        if (info->panelChangeUsername) {
            info->panelChangeUsername->SetActive(true);
        }
        // After AssignUsername, which fills this field with the stored name; the player gets the
        // refused text back to edit.
        if (info->goInputFieldNewUsername) {
            info->goInputFieldNewUsername->SetText(typed);
        }
        if (info->textChangeUsernameMessage) {
            info->textChangeUsernameMessage->text = why;
        }
    });
    if (panelChangeUsername) {
        panelChangeUsername->SetActive(false);
    }
}

// Equal names end here, so a login that brings the name already shown does not store and send it
// again. No refusal callback is given, as no panel asked for this name.
void PlayerInfo::SetUsername(const std::string& username) {
    if (username == userName) {
        return;
    }
    Adopt(ApplyDisplayNameRule(username, random()));
    Submit(userName, {});
}

}  // namespace zalvoria
