#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace zalvoria {

struct InputField;
struct TextLabel;

// The preference key of the leaderboard server a class uses, as its teacher set it on the
// settings screen: a base URL ("http://HOST:PORT"), text. The leaderboard client reads it when
// neither --server nor ZALVORIA_SERVER names a server; a missing key means the usual one.
inline constexpr const char* kLeaderboardServerKey = "Leaderboard Server";

// The settings screen's server field: shows the stored server, and on Save stores what was
// typed only when it is a plain server address (checked by ParseServerBaseUrl, so a setting can
// never send the game's requests anywhere but to a server's base). An empty field goes back to
// the usual server. `textStatus` says what happened.
class LeaderboardServerSetting final : public Behaviour {
public:
    Ref<InputField> inputServer;
    Ref<TextLabel> textStatus;

    void Start() override;
    void Save();
};

}  // namespace zalvoria
