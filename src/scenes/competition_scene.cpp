#include "scenes/competition_scene.h"

#include <string>

#include "competition/gameplay_competition_controller.h"
#include "competition/play_particle_effect.h"
#include "competition/score.h"
#include "platform/core/tween.h"
#include "platform/core/world.h"
#include "platform/engine/engine.h"
#include "platform/engine/services.h"
#include "progression/gem_manager.h"
#include "scenes/competition_end_parts.h"
#include "scenes/competition_play_parts.h"
#include "scenes/competition_waves.h"
#include "scenes/kit/kit.h"
#include "scenes/screen_shell.h"
#include "shell/game_sounds.h"

namespace zalvoria {

namespace {

using kit::Box;

// ---- Where everything stands, top to bottom, in canvas units.
constexpr Box kScoreCounter{{190, 250}, {300, 70}};
constexpr Box kBestCounter{{540, 250}, {300, 70}};
constexpr Box kGemCounter{{890, 250}, {260, 70}};
constexpr Box kBanner = kit::Across(345, {900, 90});
// Clear of the banner's descenders ("Vague 1", "Gelombang 1").
constexpr Box kWaveTitle = kit::Across(418, {900, 44});
constexpr Box kAnswerBox{{268, 1290}, {464, 124}};
constexpr Vec2 kTypedSize{440, 124};
constexpr Box kRevealButton{{641, 1290}, {258, 124}};
// Inside the help button: its caption, then its price beside a gem.
constexpr Box kRevealCaption{{-50, 0}, {140, 124}};
constexpr Box kRevealPrice{{72, 0}, {100, 50}};
constexpr Box kSkillButton{{913, 1290}, {262, 124}};
constexpr float kSkillInset = 18;
constexpr float kSkillPriceWidth = 100;
// The keypad, as the practice lays it out: the typing directions and erasing along the top,
// the digits under them, the tall check key on the right.
constexpr kit::Grid kKeys{{36, 1372}, {237, 94}, {20, 12}};
constexpr Box kPanelSolve = kit::Across(1000, {940, 460});

// The answer reveal's panel, in its own units.
constexpr Box kSolveText{{0, -110}, {860, 150}};
constexpr Box kSolveRefused{{0, -5}, {860, 60}};
constexpr Box kSolveYes{{-200, 120}, {380, 130}};
constexpr Box kSolveNo{{200, 120}, {380, 130}};

void BuildKeypad(World& w, GameObject& canvas, GameplayCompetitionController& c) {
    constexpr kit::AnswerKeyPlaces kPlaces{{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, 4};
    kit::MakeAnswerKeypadFor(w, &canvas, kKeys, kPlaces, c);
}

// The typed answer, the answer reveal (one gem) and the skill with its rising price.
void BuildAnswerRow(World& w, GameObject& canvas, GameplayCompetitionController& c,
                    GameObject& solvePanel) {
    c.textAnswer = Ref<TextLabel>(kit::MakeAnswerBox(w, &canvas, kAnswerBox, kTypedSize));

    // "Help" and its price, as the practice's help shows it.
    const kit::HelpPriceLook helpLook{kit::look::Pill(kit::colour::digitKey, kRevealButton.size.y),
                                      kRevealCaption, kRevealPrice, kit::colour::card};
    kit::MakeHelpWithPrice(w, &canvas, kRevealButton, helpLook, c.revealPrice, [&c, &solvePanel] {
        if (c.goNotEnoughGems) {
            c.goNotEnoughGems->SetActive(false);
        }
        solvePanel.SetActive(true);
        engine().tweens().Restart(solvePanel, "move in");
    });

    Button& skill = kit::MakeButton(w, &canvas, "Skill", kSkillButton, "",
                                    kit::look::Pill(kit::colour::sun, kSkillButton.size.y),
                                    [&c] { c.LaunchSkill(); });
    c.btnSkill = Ref<Button>(skill);
    // Inside the skill key: what it does on top ("Hit all"); under it, left to right, the star
    // it throws, its price and the gem it costs.
    GameObject& skillKey = skill.gameObject();
    const float row = kSkillButton.size.y * 0.26f;
    const float side = kSkillButton.size.y * 0.4f;
    const float left = -kSkillButton.size.x / 2 + kSkillInset;
    kit::FitInArea(kit::MakeLabel(w, &skillKey, "Caption",
                                  {{0, -row}, {kSkillButton.size.x - 2 * kSkillInset, 52}},
                                  "Hit all", {kit::type::small, kit::colour::ink}));
    kit::MakePicture(w, &skillKey, "Star", {{left + side / 2, row}, {side, side}}, "projectile");
    c.textdiamondUsedForShuriken = Ref<TextLabel>(
        kit::MakeLabel(w, &skillKey, "Price", {{-4, row}, {kSkillPriceWidth, side}}, "x1",
                       {kit::type::small, kit::colour::ink, TextAlign::center}));
    kit::MakePicture(w, &skillKey, "Gem", {{-left - side / 2, row}, {side, side}}, "gem");
}

void BuildSolvePanel(World& w, GameObject& panel, GameplayCompetitionController& c) {
    // Its two lines write smaller rather than wrap to more in a wide face at a large size.
    kit::FitInArea(kit::MakeLabel(w, &panel, "Text", kSolveText,
                                  "Answer the monster nearest\nthe line for 1 gem?",
                                  {kit::type::body, kit::colour::ink}));
    c.goNotEnoughGems = Ref<GameObject>(kit::MakeNotEnoughGems(w, panel, kSolveRefused));
    kit::MakeButton(w, &panel, "Yes", kSolveYes, "Yes", kit::look::goButton,
                    [&c] { c.SolveQuestionUsingDiamond(c.revealPrice); });
    kit::MakeButton(w, &panel, "No", kSolveNo, "No", kCompetitionQuietButton,
                    [&panel] { panel.SetActive(false); });
    c.panelSolve = Ref<GameObject>(panel);
}

}  // namespace

void BuildCompetitionScene(World& w, const CompetitionSceneSettings& settings) {
    GameObject& canvas = kit::MakeCanvas(w);
    GameObject& gameplay = kit::Place(w, &canvas, "Gameplay", kit::kCentre);
    auto& c = gameplay.AddComponent<GameplayCompetitionController>();
    c.wave = settings.waves ? *settings.waves : CompetitionWaves(assets());
    for (const Wave& wave : c.wave) {
        c.textAssetQuestions.push_back(wave.textAssetQuestion);
    }
    c.clipAppear = GameSound("appear");
    c.clipCorrect = GameSound("correct");
    c.clipWrong = GameSound("wrong");
    c.clipDestroy = GameSound("hit");
    c.clipShoot = GameSound("shoot");
    c.clipTimesUp = GameSound("game over");

    MakeScreenShell(w, canvas);

    kit::MakeHeader(w, canvas, "Competition", [&c] { c.LoadLevelSelection(); });

    auto& score = kit::Place(w, &canvas, "Score", kit::kOrigin).AddComponent<Score>();
    score.clipGemSpend = GameSound("click");
    score.textScore = Ref<TextLabel>(kit::MakeCounter(w, &canvas, "Score Counter", kScoreCounter,
                                                      "star", "0", kCompetitionCount));
    score.textBestScore = Ref<TextLabel>(kit::MakeCounter(w, &canvas, "Best Counter", kBestCounter,
                                                          "trophy", "0", kCompetitionCount));
    // The gem counter shakes when a price is refused.
    auto& gems = kit::Place(w, &canvas, "Gems", kit::kOrigin).AddComponent<GemManager>();
    TextLabel& gemCount =
        kit::MakeCounter(w, &canvas, "Gem Counter", kGemCounter, "gem", "0", kCompetitionCount);
    gems.textGem = Ref<TextLabel>(gemCount);
    gems.goCounter = Ref<GameObject>(gemCount.gameObject().parent());

    GameObject& play = AddCompetitionPlayArea(w, canvas, c);
    auto& effects =
        kit::Place(w, &canvas, "Effects", kit::kOrigin).AddComponent<PlayParticleEffect>();
    effects.goSpace = Ref<GameObject>(play);
    AddCompetitionSingleQuestion(w, canvas, c);

    // The banner: "Wave 3" pops in over the sky with the wave's title under it.
    GameObject& banner = kit::Place(w, &canvas, "Banner", kBanner);
    kit::AddAppear(banner);
    c.textQuestion = Ref<TextLabel>(kit::MakeLabel(w, &banner, "Wave", {{0, 0}, kBanner.size},
                                                   "Wave", {kit::type::title, kit::colour::ink}));
    c.textWaveTitle = Ref<TextLabel>(kit::MakeLabel(w, &canvas, "Wave Title", kWaveTitle, "",
                                                    {kit::type::small, kit::colour::ink}));

    GameObject& solvePanel =
        kit::MakePanel(w, &canvas, "Panel Solve", kPanelSolve, kCompetitionPanelLook, {0, 300});
    BuildAnswerRow(w, canvas, c, solvePanel);
    BuildKeypad(w, canvas, c);
    // Panels last, so they cover what is under them.
    solvePanel.SetAsLastSibling();
    BuildSolvePanel(w, solvePanel, c);
    AddCompetitionEndPanels(w, canvas, c, score);
}

}  // namespace zalvoria
