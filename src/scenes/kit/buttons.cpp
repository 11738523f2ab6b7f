#include "scenes/kit/buttons.h"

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
    if (options.clickSound) {
        button.AddListener([] {
            if (PlayAudio::instance && PlayAudio::instance->attached()) {
                PlayAudio::instance->PlayAudioClipButton();
            }
        });
    }
    button.AddListener(std::move(onClick));
    if (look.art) {
        const float side = box.size.y * kPictureShare;
        MakePicture(world, &key, "Picture", {{0, 0}, {side, side}}, look.art);
    } else {
        MakeLabel(world, &key, "Label", {{0, 0}, box.size}, std::move(caption),
                  {look.fontSize, look.text})
            .translatedFitFloor = look.fontSize * kTranslatedCaptionShare;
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
