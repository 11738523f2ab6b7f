/*
 * Shows a timed banner when the player's level rises above the highest seen so far. Update detects
 * the rise and starts IEHide, which takes the banner away again.
 */
#include "practice/rank_banner.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/tween.h"
#include "platform/engine/engine.h"
#include "progression/player_exp_manager.h"
#include "shell/stage/play_audio.h"

namespace zalvoria {

void RankBanner::Update() {
    PlayerExpManager* manager = PlayerExpManager::instance.get();
    if (manager == nullptr || !manager->attached()) {
        return;
    }
    const int level = manager->playerLevel;
    // The first reading, against -1, only sets the mark. A drop leaves the mark where it was, so
    // levels 5, 4, 5 announce nothing.
    if (seenLevel_ < 0 || level <= seenLevel_) {
        seenLevel_ = std::max(seenLevel_, level);
        return;
    }
    seenLevel_ = level;
    if (textRank) {
        textRank->text = "New rank: " + manager->playerExpLevelName + "!";
    }
    if (goBanner) {
        goBanner->SetActive(true);
        engine().tweens().Restart(*goBanner, "appear");
    }
    PlayAudio::PlayIfLive(clipRankUp);
    // A second rank within the wait must end the old countdown, or that one would hide the new
    // banner early.
    if (hideRoutine_ != 0) {
        StopCoroutine(hideRoutine_);
    }
    hideRoutine_ = StartCoroutine(IEHide());
}

Routine RankBanner::IEHide() {
    co_await WaitForSeconds{kShownSeconds};
    hideRoutine_ = 0;
    if (goBanner) {
        goBanner->SetActive(false);
    }
}

}  // namespace zalvoria
