#include "scenes/progress_parts.h"

#include "progression/gem_manager.h"
#include "progression/player_exp_controller.h"
#include "progression/player_exp_manager.h"
#include "scenes/rank_ladder.h"

namespace zalvoria {

namespace {
// The card's rows, as shares of its height from its centre: the words on top, the bar below.
constexpr float kWordsRow = -0.2f;
constexpr float kBarRow = 0.24f;
constexpr float kWordsHeight = 0.36f;
constexpr float kBarHeight = 0.16f;
constexpr float kInset = 30;  // from the card's sides
constexpr float kGap = 24;    // between the rank's name and the numbers beside it
// Shares of the width: the star and the total on the left, the rank's name in the middle, the
// level on the right.
constexpr float kTotalShare = 0.3f;
constexpr float kLevelShare = 0.2f;
constexpr float kTextShare = 0.7f;    // of the words' row, for the text's size
constexpr float kShrinkFloor = 0.5f;  // of that size: how far a long rank or level shrinks
}  // namespace

PlayerExpController& MakeExperienceCard(World& w, GameObject* parent, std::string name,
                                        const kit::Box& box, bool withManager) {
    GameObject& card = kit::MakeCard(w, parent, std::move(name), box, kit::look::board);
    if (withManager) {
        card.AddComponent<PlayerExpManager>().levelExp = RankLadder();
    }
    auto& view = card.AddComponent<PlayerExpController>();

    const float inner = box.size.x - 2 * kInset;
    const float left = -inner / 2;
    const float words = box.size.y * kWordsHeight;
    const float y = box.size.y * kWordsRow;
    const float totalWidth = inner * kTotalShare;
    const float levelWidth = inner * kLevelShare;
    const float rankWidth = inner - totalWidth - levelWidth;
    const float size = words * kTextShare;
    view.textTotalExp = Ref<TextLabel>(
        kit::MakeCounter(w, &card, "Total", {{left + totalWidth / 2, y}, {totalWidth, words}},
                         "star", "0", {size, kit::colour::ink, TextAlign::left}));
    view.textRank = Ref<TextLabel>(kit::MakeLabel(
        w, &card, "Rank", {{left + totalWidth + rankWidth / 2, y}, {rankWidth - 2 * kGap, words}},
        "", {size, kit::colour::ink}));
    view.textLevel = Ref<TextLabel>(
        kit::MakeLabel(w, &card, "Level", {{-left - levelWidth / 2, y}, {levelWidth, words}}, "",
                       {size, kit::colour::ink, TextAlign::right}));
    GameObject& bar = kit::MakeProgressBar(
        w, &card, "Bar", {{0, box.size.y * kBarRow}, {inner, box.size.y * kBarHeight}}, 0.0f,
        kit::colour::sun);
    view.fillExp = Ref<GameObject>(*bar.Find("Fill"));
    // A long rank name or a two-digit level stays on its one line.
    view.textRank->fitFloor = size * kShrinkFloor;
    view.textLevel->fitFloor = size * kShrinkFloor;
    return view;
}

GemManager& MakeGemCounter(World& w, GameObject* parent, std::string name, const kit::Box& box) {
    TextLabel& value = kit::MakeCounter(w, parent, std::move(name), box, "gem", "0",
                                        {box.size.y * 0.7f, kit::colour::ink, TextAlign::left});
    GameObject& counter = *value.gameObject().parent();
    auto& gems = counter.AddComponent<GemManager>();
    gems.textGem = Ref<TextLabel>(value);
    gems.goCounter = Ref<GameObject>(counter);
    return gems;
}

}  // namespace zalvoria
