/*
 * Makes a tappable object with a themed Slider on it and registers the caller's listener, if there
 * is one.
 */
#include "scenes/kit/slider.h"

namespace zalvoria::kit {

Slider& MakeSlider(World& world, GameObject* parent, std::string name, const Box& box, float value,
                   std::function<void(float)> onChanged) {
    GameObject& o = Place(world, parent, std::move(name), box);
    o.raycastTarget = true;
    auto& slider = o.AddComponent<Slider>();
    slider.value = value;
    slider.trackColor = colour::track;
    slider.fillColor = colour::digitKey;
    slider.knobColor = colour::card;
    // An empty std::function is left out, since calling one throws std::bad_function_call.
    if (onChanged) {
        slider.onValueChanged.push_back(std::move(onChanged));
    }
    return slider;
}

}  // namespace zalvoria::kit
