#include "progression/player_exp_controller.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/services/grouped_number.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "progression/player_exp_manager.h"

namespace zalvoria {

void PlayerExpController::Update() {
    const PlayerExpManager& manager = PlayerExpManager::Instance();
    if (textLevel) {
        textLevel->text = Fill(T("Level {level}"), {{"level", FormatInt(manager.playerLevel)}});
    }
    if (textRank) {
        textRank->text = manager.playerExpLevelName;
    }
    if (textTotalExp) {
        textTotalExp->text = FormatCount(manager.playerExp);
    }
    if (sliderExp) {
        CalculateSliderExpValue();
    }
    if (fillExp && fillExp->parent() != nullptr) {
        // The fill never gets narrower than its own round ends, so a small start still shows.
        const Vec2 track = fillExp->parent()->size;
        const float t = Progress(manager);
        const float width = t > 0 ? std::max(track.y, track.x * t) : 0.0f;
        fillExp->size = {width, track.y};
        // It fills from where reading starts.
        const float start = CurrentLanguage().rightToLeft ? 1.0f : -1.0f;
        fillExp->localPosition = {start * (track.x / 2 - width / 2), 0};
        fillExp->SetActive(t > 0);
    }
}

float PlayerExpController::Progress(const PlayerExpManager& manager) {
    if (manager.AtOrPastLastFloor()) {
        return 1.0f;
    }
    const double span = double(manager.nextMilestone) - manager.currentMilestone;
    if (span <= 0) {
        return 1.0f;
    }
    const double t = (double(manager.playerExp) - manager.currentMilestone) / span;
    return float(std::min(std::max(t, 0.0), 1.0));
}

void PlayerExpController::CalculateSliderExpValue() {
    const PlayerExpManager& manager = PlayerExpManager::Instance();
    Slider& slider = *sliderExp;
    // Set directly: the bar is a view and tells no listener. From the last floor on (exactly
    // at it too, where the milestones alone would give an empty bar) the bar is full.
    slider.maxValue = float(manager.nextMilestone);
    slider.minValue = float(manager.currentMilestone);
    slider.value =
        manager.AtOrPastLastFloor()
            ? slider.maxValue
            : std::min(std::max(float(manager.playerExp), slider.minValue), slider.maxValue);
}

}  // namespace zalvoria
