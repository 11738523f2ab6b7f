#include "progression/player_exp_controller.h"

#include <algorithm>

#include "platform/services/number_text.h"
#include "progression/player_exp_manager.h"

namespace zalvoria {

void PlayerExpController::Update() {
    const PlayerExpManager& manager = PlayerExpManager::Instance();
    if (textLevel) {
        textLevel->text = "Level " + FormatInt(manager.playerLevel);
    }
    if (textRank) {
        textRank->text = manager.playerExpLevelName;
    }
    if (textTotalExp) {
        textTotalExp->text = FormatInt(manager.playerExp);
    }
    if (sliderExp) {
        CalculateSliderExpValue();
    }
}

void PlayerExpController::CalculateSliderExpValue() {
    const PlayerExpManager& manager = PlayerExpManager::Instance();
    Slider& slider = *sliderExp;
    // Set directly: the bar is a view and tells no listener. A slider holds its value within
    // its range, so a total past the last floor shows a full bar.
    slider.maxValue = float(manager.nextMilestone);
    slider.minValue = float(manager.currentMilestone);
    slider.value = std::min(std::max(float(manager.playerExp), slider.minValue), slider.maxValue);
}

}  // namespace zalvoria
