#include "scenes/kit/header.h"

#include "scenes/kit/back_key.h"
#include "scenes/kit/reading_side.h"

namespace zalvoria::kit {

namespace {
constexpr KeyLook kBackLook{
    {colour::card, colour::keyEdge, kEdge, radius::key}, colour::digitKey, type::key, "back"};
}  // namespace

Header MakeHeader(World& world, GameObject& canvas, std::string title,
                  std::function<void()> onBack) {
    GameObject& root = Place(world, &canvas, "Header", kHeaderBox);
    const float backX = -kHeaderBox.size.x / 2 + kBackButtonSize.x / 2;
    Button& back = MakeButton(world, &root, "Back", {{backX, 0}, kBackButtonSize}, "\u2190",
                              kBackLook, std::move(onBack));
    back.gameObject().AddComponent<BackKey>();
    KeepOnReadingSide(back.gameObject(), 0, "back_right");
    // The title keeps clear of the back button on both sides, so it stays centred.
    const float titleWidth = kHeaderBox.size.x - 2 * kBackButtonSize.x;
    // A long title (another language's word) is drawn smaller rather than under the button.
    TextLabel& label =
        FitInArea(MakeLabel(world, &root, "Title", {{0, 0}, {titleWidth, kHeaderBox.size.y}},
                            std::move(title), {type::title, colour::ink}));
    return {root, label, back};
}

}  // namespace zalvoria::kit
