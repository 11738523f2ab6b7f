#include "scenes/practice_reward_parts.h"

#include "leaderboard/playfab_manager.h"
#include "levels/level_selection_manager.h"
#include "levels/practice_set_choice.h"
#include "platform/engine/engine.h"
#include "platform/services/language.h"
#include "platform/services/number_text.h"
#include "practice/gameplay_controller.h"
#include "practice/rank_banner.h"
#include "progression/gem_manager.h"
#include "progression/player_exp_manager.h"
#include "scenes/kit/back_key.h"
#include "scenes/kit/kit.h"
#include "scenes/progress_parts.h"
#include "scenes/rank_ladder.h"
#include "scenes/set_catalogue.h"
#include "shell/game_sounds.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

// What showing an answer costs.
constexpr int kRevealPrice = 2;

// Beside the header: the way back on the left (on the right in a language read from there); the
// help and the gems on the set name's row.
constexpr Box kBack{{100, 110}, {120, 104}};
constexpr Box kReveal{{158, 212}, {256, 76}};
constexpr Box kGems{{945, 212}, {170, 70}};
// What keeps the set name off the help button and the gems.
constexpr float kSetNameMargin = 16;
// Inside the help button: its caption, then the price beside a gem.
constexpr Box kRevealCaption{{-40, 0}, {150, 76}};
constexpr Box kRevealPriceBox{{80, 0}, {96, 44}};

// The question: over the board.
constexpr Box kAsk = kit::Across(640, {900, 560});
constexpr Box kAskTitle{{0, -170}, {820, 90}};
constexpr Box kAskCost{{0, -70}, {820, 70}};
constexpr Box kAskRefused{{0, 12}, {820, 60}};
constexpr kit::Grid kAskButtons{{-400, 60}, {380, 150}, {40, 0}};

// The completion panel's middle, between "Well done!" and Next.
// The compliment keeps clear of the heading's descenders (Arabic's among them).
constexpr Box kCompliment{{0, -97}, {960, 60}};
constexpr Box kExpGet{{-230, -28}, {440, 70}};
// Tall enough for the Chinese face's letters.
constexpr Box kFirstTime{{230, -24}, {360, 78}};
constexpr Box kExperience{{0, 100}, {960, 150}};
// A new rank's banner, over the bottom of the board, above where the completion panel rises.
constexpr Box kRankBanner = kit::Across(1150, {960, 110});

constexpr kit::HelpPriceLook kHelpLook{
    {{kit::colour::note, kit::colour::sunEdge, kit::kEdge, kit::radius::key},
     kit::colour::ink,
     kit::type::small},
    kRevealCaption,
    kRevealPriceBox};
constexpr kit::KeyLook kNoLook{
    {kit::colour::clearKey, kit::colour::clearText, kit::kEdge, kit::radius::card},
    kit::colour::ink,
    kit::type::button};
constexpr kit::CardLook kAskLook{kit::colour::card, kit::colour::sun, kit::kPanelEdge,
                                 kit::radius::board};
constexpr kit::KeyLook kBackLook{kit::look::digitKey.card, kit::colour::digitKey, kit::type::key,
                                 "back"};
constexpr kit::CardLook kBadgeLook{kit::colour::sun, kit::colour::sun, 0, kit::radius::key};

}  // namespace

std::optional<std::string> OpenChosenSet(World& w, const PracticeSceneSettings& settings) {
    const std::string here = HasEngine() ? engine().scenes().activeSceneName() : std::string();
    const auto& picked = LevelSelectionManager::instance;
    if (picked && !picked->gameplaySceneName.empty() && picked->gameplaySceneName == here) {
        if (picked->textAssetQuestion.empty()) {
            return "cannot read the question set " + picked->gameplaySetName;
        }
        return std::nullopt;
    }
    if (settings.set.setFile || settings.set.setText) {
        PracticeSetChoice choice = settings.set;
        if (choice.operationFolder.empty()) {
            choice.operationFolder = OperationFolder(settings.operators);
        }
        if (choice.backSceneName.empty()) {
            choice.backSceneName = OperationMenuSceneName(settings.operators);
        }
        return OpenPracticeSet(w, choice, settings.operators);
    }
    SetRecord record = ShippedSet(settings.operators, Difficulty::easy, 1);
    if (record.setText.empty()) {
        return "cannot read the question set " +
               DefaultPracticeSet(OperationFolder(settings.operators));
    }
    record.horizontalDisplay = settings.set.horizontalDisplay || OneLineChosen();
    AddSetRecord(w.Create("Level Selection"), record);
    return std::nullopt;
}

kit::Box PracticeSetNameRoom(float y, float height) {
    const float left = kReveal.at.x + kReveal.size.x / 2 + kSetNameMargin;
    const float right = kGems.at.x - kGems.size.x / 2 - kSetNameMargin;
    return {{(left + right) / 2, y}, {right - left, height}};
}

void AddPracticeRewardParts(World& w, GameObject& canvas, GameplayController& c) {
    // The managers stay on a holder that is always shown, so they wake with the scene.
    GameObject& progress = kit::Place(w, &canvas, "Progress", kit::kOrigin);
    progress.AddComponent<PlayerExpManager>().levelExp = RankLadder();
    progress.AddComponent<LoadScene>();
    // The experience board's client: it logs in, and sends what waited when it can.
    progress.AddComponent<PlayfabManager>();
    // A new rank's banner, between the question and the completion panel.
    GameObject& banner = kit::MakeCard(w, &canvas, "Rank Banner", kRankBanner, kBadgeLook);
    kit::AddAppear(banner);
    TextLabel& rankLine = kit::FitInArea(
        kit::AddLabel(banner, "", {kit::type::subtitle, kit::colour::ink}), kit::type::large);
    banner.SetActive(false);
    auto& rankBanner = progress.AddComponent<RankBanner>();
    rankBanner.goBanner = Ref<GameObject>(banner);
    rankBanner.textRank = Ref<TextLabel>(rankLine);
    rankBanner.clipRankUp = GameSound("level up");

    Button& back = kit::MakeButton(w, &canvas, "Back", kBack, "\u2190", kBackLook,
                                   [&c] { c.LoadLevelSelection(); });
    back.gameObject().AddComponent<kit::BackKey>();
    kit::KeepOnReadingSide(back.gameObject(), kit::kCanvas.x / 2, "back_right");
    MakeGemCounter(w, &canvas, "Gems", kGems);

    // Showing the answer for gems: the help button asks first.
    GameObject& ask = kit::MakePanel(w, &canvas, "Panel Solve", kAsk, kAskLook);
    kit::MakeLabel(w, &ask, "Title", kAskTitle, "Show the answer?",
                   {kit::type::subtitle, kit::colour::ink});
    c.revealPrice = kRevealPrice;
    c.textRevealCost = Ref<TextLabel>(
        kit::MakeLabel(w, &ask, "Cost", kAskCost,
                       Fill(TN("It costs {n} gem.", "It costs {n} gems.", kRevealPrice),
                            {{"n", FormatInt(kRevealPrice)}}),
                       {kit::type::body, kit::colour::ink}));
    GameObject& refused = kit::MakeNotEnoughGems(w, ask, kAskRefused);
    c.goNotEnoughGems = Ref<GameObject>(refused);
    kit::MakeButton(w, &ask, "Yes", kAskButtons.Cell(0, 0), "Yes", kit::look::goButton,
                    [&c] { c.SolveQuestionUsingDiamond(c.revealPrice); });
    kit::MakeButton(w, &ask, "No", kAskButtons.Cell(1, 0), "No", kNoLook,
                    [&ask] { ask.SetActive(false); });
    c.panelSolve = Ref<GameObject>(ask);
    c.textRevealPrice = Ref<TextLabel>(
        kit::MakeHelpWithPrice(w, &canvas, kReveal, kHelpLook, kRevealPrice, [&ask, &refused, &c] {
            refused.SetActive(false);
            ask.SetActive(true);
            engine().tweens().Restart(ask, "move in");
            c.ReadHelpQuestion();
        }));
    c.btnReveal = Ref<Button>(*canvas.Find("Reveal")->GetComponent<Button>());

    // The completion panel's rewards: the compliment, the points earned and the bar they fill.
    GameObject& panel = *c.panelComplete;
    c.textCongratulation = Ref<TextLabel>(kit::FitInArea(kit::MakeLabel(
        w, &panel, "Congratulation", kCompliment, "", {kit::type::body, kit::colour::ink})));
    // Not "Well done": the panel's heading says it already.
    c.complimentWords = {"Great job", "Brilliant", "Super", "Fantastic", "Amazing"};
    c.textExpGet = Ref<TextLabel>(kit::MakeLabel(w, &panel, "Exp", kExpGet, "",
                                                 {kit::type::subtitle, kit::colour::digitKey}));
    GameObject& badge = kit::MakeCard(w, &panel, "First Time", kFirstTime, kBadgeLook);
    c.textFirstTimeSolve = Ref<TextLabel>(
        kit::FitInArea(kit::AddLabel(badge, "First solve!", {kit::type::large, kit::colour::ink})));
    MakeExperienceCard(w, &panel, "Experience", kExperience, /*withManager=*/false);
}

}  // namespace zalvoria
