/*
 * Reads the player's name through the live PlayerInfo, or straight from the preferences when there
 * is none.
 */
#include "leaderboard/stored_player_name.h"

#include "leaderboard/player_info.h"
#include "platform/engine/services.h"

namespace zalvoria {

std::string StoredPlayerName() {
    if (PlayerInfo* info = PlayerInfo::Live()) {
        return info->StoredName();
    }
    return preferences().GetString(kPlayerNameKey);
}

}  // namespace zalvoria
