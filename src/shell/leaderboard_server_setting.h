#pragma once

#include "leaderboard/service_settings.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct InputField;
struct TextLabel;

// The settings screen's server field, stored under kServerSettingKey (the leaderboard client
// reads it at the next start when neither --server nor ZALVORIA_SERVER names a server). It shows
// the stored server, and on Save stores what was typed only when it is a plain server address
// (checked by ParseServerBaseUrl, so a setting can never send the game's requests anywhere but
// to a server's base). An empty field goes back to the usual server. `textStatus` says what
// happened.
class LeaderboardServerSetting final : public Behaviour {
public:
    Ref<InputField> inputServer;
    Ref<TextLabel> textStatus;

    void Start() override;
    void Save();
};

}  // namespace zalvoria
