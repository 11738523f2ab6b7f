/*
 * Moves one text between the input field and the preference store: Start fills the field, Save
 * checks it and writes it back. Save ends in one of three ways, cleared, refused or stored, and
 * reports each through the status label if there is one.
 */
#include "shell/leaderboard_server_setting.h"

#include "leaderboard/server_address.h"
#include "platform/engine/services.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void LeaderboardServerSetting::Start() {
    if (inputServer) {
        inputServer->SetText(preferences().GetString(kServerSettingKey));
    }
}

void LeaderboardServerSetting::Save() {
    if (!inputServer) {
        return;
    }
    auto say = [this](const char* text) {
        if (textStatus) {
            textStatus->text = text;
        }
    };
    const std::string typed = inputServer->text;
    // An empty text and one of spaces alone both give npos.
    if (typed.find_first_not_of(' ') == std::string::npos) {
        preferences().DeleteKey(kServerSettingKey);
        inputServer->SetText("");
        say("The game uses its usual server.");
        return;
    }
    const auto url = ParseServerBaseUrl(typed);
    // A refused text stays in the field for correcting, and the stored server is left as it was.
    if (!url) {
        say("That is no server address. Write it as http://name:port");
        return;
    }
    preferences().SetString(kServerSettingKey, *url);
    inputServer->SetText(*url);
    say("Saved. The scores go to this server from the next start.");
}

}  // namespace zalvoria
