#include "scenes/practice_reward_parts.h"

#include "levels/level_selection_manager.h"
#include "levels/practice_set_choice.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/ui/widgets.h"
#include "practice/gameplay_controller.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_controller.h"
#include "progression/player_exp_manager.h"
#include "scenes/rank_ladder.h"
#include "scenes/set_catalogue.h"
#include "shell/back_button.h"
#include "shell/load_scene.h"

namespace zalvoria {

namespace {

constexpr int kRevealPrice = 2;

GameObject& Place(World& w, const std::string& name, GameObject* parent, Vec2 at, Vec2 size) {
    GameObject& o = w.Create(name, parent);
    o.localPosition = at;
    o.size = size;
    return o;
}

TextLabel& Text(GameObject& o, float fontSize, Color color) {
    auto& label = o.AddComponent<TextLabel>();
    label.fontSize = fontSize;
    label.color = color;
    label.bold = true;
    return label;
}

}  // namespace

std::string OpenChosenSet(World& w, const PracticeSceneSettings& settings) {
    const std::string here = HasEngine() ? engine().scenes().activeSceneName() : std::string();
    const auto& picked = LevelSelectionManager::instance;
    if (picked && !picked->gameplaySceneName.empty() && picked->gameplaySceneName == here) {
        return picked->levelSceneName;
    }
    if (settings.set.setFile || settings.set.setText) {
        PracticeSetChoice choice = settings.set;
        if (choice.operationFolder.empty()) {
            choice.operationFolder = OperationFolder(settings.operators);
        }
        if (choice.backSceneName.empty()) {
            choice.backSceneName = OperationMenuSceneName(settings.operators);
        }
        OpenPracticeSet(w, choice);
        return choice.backSceneName;
    }
    SetRecord record = ShippedSet(settings.operators, Difficulty::easy, 1);
    record.horizontalDisplay = settings.set.horizontalDisplay;
    AddSetRecord(w.Create("Level Selection"), record);
    return record.levelSceneName;
}

void AddPracticeRewardParts(World& w, GameObject& canvas, GameplayController& c,
                            const std::string& backScene) {
    GameObject& progress = Place(w, "Progress", &canvas, {0, 0}, {});
    progress.AddComponent<PlayerExpManager>().levelExp = RankLadder();
    auto& gems = progress.AddComponent<GemManager>();
    progress.AddComponent<LoadScene>();
    progress.AddComponent<BackButton>().sceneNameToLoad = backScene;

    GameObject& back = Place(w, "Back", &canvas, {90, 120}, {120, 120});
    back.raycastTarget = true;
    back.AddComponent<VectorImage>().image = "back";
    back.AddComponent<Button>().AddListener([&c] { c.LoadLevelSelection(); });

    GameObject& counter = Place(w, "Gems", &canvas, {940, 120}, {200, 100});
    GameObject& icon = Place(w, "Gem", &counter, {-50, 0}, {80, 80});
    icon.AddComponent<VectorImage>().image = "gem";
    GameObject& count = Place(w, "Count", &counter, {40, 0}, {100, 90});
    gems.textGem = Ref<TextLabel>(Text(count, 56, Color::Hex(0x2b3a67)));
    gems.goCounter = Ref<GameObject>(counter);

    // The reveal: the gem button asks first, and the question stays as it is when refused.
    GameObject& ask = Place(w, "Panel Solve", &canvas, {540, 960}, {900, 520});
    ask.raycastTarget = true;
    ask.AddComponent<SpriteRenderer>().color = colors::white;
    Text(Place(w, "Question", &ask, {0, -120}, {840, 120}), 56, Color::Hex(0x2b3a67)).text =
        "Show the answer for " + std::to_string(kRevealPrice) + " gems?";
    GameObject& yes = Place(w, "Yes", &ask, {-200, 120}, {320, 150});
    yes.raycastTarget = true;
    yes.AddComponent<SpriteRenderer>().color = Color::Hex(0x3fc07f);
    yes.AddComponent<Button>().AddListener([&c] { c.SolveQuestionUsingDiamond(kRevealPrice); });
    Text(Place(w, "Label", &yes, {0, 0}, {320, 150}), 64, colors::white).text = "Yes";
    GameObject& no = Place(w, "No", &ask, {200, 120}, {320, 150});
    no.raycastTarget = true;
    no.AddComponent<SpriteRenderer>().color = Color::Hex(0xffe3ea);
    no.AddComponent<Button>().AddListener([&ask] { ask.SetActive(false); });
    Text(Place(w, "Label", &no, {0, 0}, {320, 150}), 64, Color::Hex(0xb8324f)).text = "No";
    ask.SetActive(false);
    c.panelSolve = Ref<GameObject>(ask);
    GameObject& reveal = Place(w, "Reveal", &canvas, {940, 220}, {200, 90});
    reveal.raycastTarget = true;
    reveal.AddComponent<SpriteRenderer>().color = Color::Hex(0xfff1d6);
    reveal.AddComponent<Button>().AddListener([&ask] { ask.SetActive(true); });
    Text(Place(w, "Label", &reveal, {0, 0}, {200, 90}), 40, Color::Hex(0x2b3a67)).text = "Answer?";

    // The completion panel's rewards.
    GameObject& panel = *c.panelComplete;
    c.textCongratulation = Ref<TextLabel>(
        Text(Place(w, "Congratulation", &panel, {0, 40}, {960, 70}), 42, Color::Hex(0x2b3a67)));
    c.textExpGet = Ref<TextLabel>(
        Text(Place(w, "Exp", &panel, {-200, 100}, {400, 60}), 48, Color::Hex(0x2f7de1)));
    c.textFirstTimeSolve = Ref<TextLabel>(
        Text(Place(w, "First Time", &panel, {200, 100}, {400, 60}), 40, Color::Hex(0xe07b00)));
    c.textFirstTimeSolve->text = "First solve!";
    c.complimentWords = {"Great job", "Brilliant", "Well counted", "Super", "Fantastic"};
    GameObject& bar = Place(w, "Experience", &panel, {0, 0}, {});
    auto& view = bar.AddComponent<PlayerExpController>();
    view.textLevel = Ref<TextLabel>(
        Text(Place(w, "Level", &bar, {-300, -270}, {300, 50}), 36, Color::Hex(0x2b3a67)));
    view.textRank = Ref<TextLabel>(
        Text(Place(w, "Rank", &bar, {0, -270}, {360, 50}), 36, Color::Hex(0x2b3a67)));
    view.textTotalExp = Ref<TextLabel>(
        Text(Place(w, "Total", &bar, {300, -270}, {300, 50}), 36, Color::Hex(0x2b3a67)));
    GameObject& slider = Place(w, "Bar", &bar, {0, -310}, {900, 30});
    auto& fill = slider.AddComponent<Slider>();
    fill.interactable = false;
    view.sliderExp = Ref<Slider>(fill);
}

}  // namespace zalvoria
