#include "leaderboard/stored_player_name.h"

#include "platform/engine/services.h"

namespace zalvoria {

std::string StoredPlayerName() {
    return preferences().GetString(kPlayerNameKey);
}

}  // namespace zalvoria
