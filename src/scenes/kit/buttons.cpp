#include "scenes/kit/buttons.h"

#include <algorithm>

#include "platform/core/ref.h"
#include "scenes/kit/name_on_hold.h"
#include "shell/button_scaling.h"
#include "shell/stage/play_audio.h"

namespace zalvoria::kit {

namespace {
// A picture fills this much of the key's height.
constexpr float kPictureShare = 0.7f;
// A translated caption too long for its button shrinks to fit, down to this share of its size.
constexpr float kTranslatedCaptionShare = 0.6f;
}  // namespace

Button& MakeButton(World& world, GameObject* parent, std::string name, const Box& box,
                   std::string caption, const KeyLook& look, std::function<void()> onClick,
                   const ButtonOptions& options) {
    GameObject& key = MakeCard(world, parent, std::move(name), box, look.card);
    key.raycastTarget = true;
    key.AddComponent<ButtonScaling>();
    auto& button = key.AddComponent<Button>();
    button.keyText = options.key;
    Ref<NameOnHold> hold;
    if (!options.spoken.empty()) {
        auto& named = key.AddComponent<NameOnHold>();
        named.spoken = options.spoken;
        hold = Ref<NameOnHold>(named);
    }
    button.AddListener([hold, sound = options.clickSound, onClick = std::move(onClick)] {
        if (hold && hold->TakeSaid()) {
            return;  // the key said its name instead
        }
        if (sound && PlayAudio::instance && PlayAudio::instance->attached()) {
            PlayAudio::instance->PlayAudioClipButton();
        }
        if (onClick) {
            onClick();
        }
    });
    if (look.art) {
        const float side = box.size.y * kPictureShare;
        MakePicture(world, &key, "Picture", {{0, 0}, {side, side}}, look.art);
    } else {
        // A caption stays on its key: in a wide face or a large text size it writes smaller.
        TextLabel& label = MakeLabel(world, &key, "Label", {{0, 0}, box.size}, std::move(caption),
                                     {look.fontSize, look.text});
        label.fitFloor = std::min(label.fontSize, type::small);
        label.keepInkInside = true;
        label.translatedFitFloor = look.fontSize * kTranslatedCaptionShare;
        // Past its floor a caption goes on two lines rather than lose its first letters.
        label.breakBelowFloor = true;
    }
    return button;
}

Button& MakeTab(World& world, GameObject* parent, std::string name, const Box& box,
                std::string caption, std::function<void()> onClick, const KeyLook& look) {
    Button& tab = MakeButton(world, parent, std::move(name), box, std::move(caption), look,
                             std::move(onClick));
    // A chosen tab is not clickable, and what cannot be clicked is drawn in this colour.
    tab.disabledColor = colour::litKey;
    return tab;
}

void ChooseTab(Button& tab, bool chosen) {
    tab.selectable = !chosen;
}

}  // namespace zalvoria::kit
